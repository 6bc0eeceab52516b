#pragma once
// The test engine with the whole game's scenes and templates registered, as
// the app registers them.
#include "game/screens/Registration.h"
#include "support/TestEngine.h"

struct GameTestEngine : TestEngine {
  GameTestEngine() {
    RegisterScreens(engine->Scenes());
    RegisterTemplates(engine->Templates());
  }
};
