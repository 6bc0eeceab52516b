#pragma once
// The native-ad controller's place on a scene object. Native ads are never
// requested in this game, so it has nothing to do.
#include "engine/Behaviour.h"

class NativeAdScript : public Behaviour {};
