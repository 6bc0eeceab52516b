#pragma once
// The test engine with the whole game's scenes and templates registered, as
// the app registers them.
#include <utility>

#include "game/screens/Registration.h"
#include "support/TestEngine.h"

template <class BackendType>
struct GameTestEngineOn : TestEngineOn<BackendType> {
  template <class... BackendArgs>
  explicit GameTestEngineOn(BackendArgs&&... backendArgs)
      : TestEngineOn<BackendType>(std::forward<BackendArgs>(backendArgs)...) {
    RegisterScreens(this->engine->Scenes());
    RegisterTemplates(this->engine->Templates());
  }
};
using GameTestEngine = GameTestEngineOn<NullBackend>;
