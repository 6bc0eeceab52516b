#pragma once
// Marks a dialog panel in a scene. It does nothing itself: scenes
// and templates use it to tag objects.
#include "engine/Behaviour.h"

class Dialog : public Behaviour {};
