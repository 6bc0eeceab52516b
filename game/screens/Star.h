#pragma once
// Marks a star picture (the level-complete panel's). It does nothing itself: scenes
// and templates use it to tag objects.
#include "engine/Behaviour.h"

class Star : public Behaviour {};
