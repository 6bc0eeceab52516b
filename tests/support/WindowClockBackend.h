#pragma once
// A backend that draws nothing but runs as a window does: not headless, so
// the engine draws what moves on its own, by a clock that advances `frame`
// seconds a frame (1/60 s, as a display wakes the browser's loop; longer
// where each frame takes longer). Counts the frames it was asked to show, so
// a test sees how often the engine draws.
#include <vector>

#include "engine/headless/NullBackend.h"

class WindowClockBackend : public NullBackend {
 public:
  void PollEvents(std::vector<InputEvent>&, double) override { m_clock += frame; }
  double RealTime() const override { return m_clock; }
  void Present() override { ++presented; }
  void PresentAreas(const std::vector<PixelRect>&) override { ++presented; }
  bool Headless() const override { return false; }

  double frame = 1.0 / 60;
  int presented = 0;

 private:
  double m_clock = 0;
};
