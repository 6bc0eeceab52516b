#pragma once
// An engine on a backend that draws and sounds nothing, for unit tests: every
// frame is exactly 1/60 s, input is queued by the test. It knows nothing of
// the game: a game test uses GameTestEngine (support/GameTestEngine.h).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/headless/NullBackend.h"

// One engine per test, with an in-memory preferences store, on a backend of
// the test's choosing (TestEngineOn<HeadlessBackend> draws its frames).
template <class BackendType>
struct TestEngineOn {
  BackendType backend;
  std::unique_ptr<Engine> engine;

  // `backendArgs` go to the backend (a HeadlessBackend's scale, say).
  template <class... BackendArgs>
  explicit TestEngineOn(BackendArgs&&... backendArgs) : backend(std::forward<BackendArgs>(backendArgs)...) {
    Log::SetQuiet(true);
#ifdef AQ_ASSETS_DIR
    Assets::SetRoot(AQ_ASSETS_DIR);
#endif
    Prefs::Current().OpenInMemory();
    engine = std::make_unique<Engine>(backend);
  }
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame();
  }
  void Press(Vec2 canvas) { engine->QueueInput({InputEvent::Type::PointerDown, canvas}); }
  void Move(Vec2 canvas) { engine->QueueInput({InputEvent::Type::PointerMove, canvas}); }
  void Release(Vec2 canvas) { engine->QueueInput({InputEvent::Type::PointerUp, canvas}); }
};

using TestEngine = TestEngineOn<NullBackend>;
