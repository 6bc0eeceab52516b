#pragma once
// Marks objects meant for the phone build only. It does nothing itself: scenes
// and templates use it to tag objects.
#include "engine/Behaviour.h"

class OnlyOnAndroid : public Behaviour {};
