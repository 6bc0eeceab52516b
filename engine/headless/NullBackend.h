#pragma once
// A backend that draws and sounds nothing: frames of exactly 1/60 s, input
// only from scripts or tests. For unit tests and benchmarks of game logic.
#include <string>
#include <vector>

#include "engine/Backend.h"

class NullBackend : public Backend {
 public:
  void PollEvents(std::vector<InputEvent>&, double) override { m_time += 1.0 / 60.0; }
  Renderer& GetRenderer() override { return m_renderer; }
  AudioDevice& GetAudio() override { return m_audio; }
  void Present() override {}
  bool SaveFrame(const std::string&, std::string& why) override {
    why = "no frame to save";
    return false;
  }
  bool ReadFrame(std::vector<uint8_t>&, int&, int&) override { return false; }
  bool Headless() const override { return true; }
  double RealTime() const override { return m_time; }
  NullAudio& Audio() { return m_audio; }

 private:
  NullRenderer m_renderer;
  NullAudio m_audio;
  double m_time = 0;
};
