#pragma once
// An engine on a backend that draws and sounds nothing, for unit tests: every
// frame is exactly 1/60 s, input is queued by the test.
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

class NullBackend : public Backend {
 public:
  void PollEvents(std::vector<InputEvent>&, double) override { m_time += 1.0 / 60.0; }
  Renderer& GetRenderer() override { return m_renderer; }
  AudioDevice& GetAudio() override { return m_audio; }
  void Present() override {}
  bool SaveFrame(const std::string&) override { return false; }
  bool ReadFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
  bool Headless() const override { return true; }
  double RealTime() const override { return m_time; }
  NullAudio& Audio() { return m_audio; }

 private:
  NullRenderer m_renderer;
  NullAudio m_audio;
  double m_time = 0;
};

// One engine per test, with the game's scenes and templates registered and an
// in-memory preferences store.
struct TestEngine {
  NullBackend backend;
  std::unique_ptr<Engine> engine;

  explicit TestEngine(bool registerGame = true) {
    Log::SetQuiet(true);
#ifdef AQ_ASSETS_DIR
    Assets::SetRoot(AQ_ASSETS_DIR);
#endif
    Prefs::Current().OpenInMemory();
    engine = std::make_unique<Engine>(backend);
    if (registerGame) {
      RegisterScreens(engine->Scenes());
      RegisterTemplates(engine->Templates());
    }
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
