#pragma once
// Marks the panel that shows debug output on a device. It does nothing itself: scenes
// and templates use it to tag objects.
#include "engine/Behaviour.h"

class LogScreen : public Behaviour {};
