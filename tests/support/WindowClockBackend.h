#pragma once
// A backend that draws nothing but runs as a window does: not headless, so
// the engine draws what moves on its own; its clock advances 1/60 s a frame,
// as a display wakes the browser's loop. Counts the frames it was asked to
// show, so a test sees how often the engine draws.
#include "engine/headless/NullBackend.h"

class WindowClockBackend : public NullBackend {
 public:
  void Present() override { ++presented; }
  void PresentAreas(const std::vector<PixelRect>&) override { ++presented; }
  bool Headless() const override { return false; }

  int presented = 0;
};
