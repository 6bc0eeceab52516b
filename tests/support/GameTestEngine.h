#pragma once
// The test engine with the whole game's scenes and templates registered, as
// the app registers them.
#include "game/screens/Registration.h"
#include "support/TestEngine.h"

template <class BackendType>
struct GameTestEngineOn : TestEngineOn<BackendType> {
  GameTestEngineOn() {
    RegisterScreens(this->engine->Scenes());
    RegisterTemplates(this->engine->Templates());
  }
};
using GameTestEngine = GameTestEngineOn<NullBackend>;
