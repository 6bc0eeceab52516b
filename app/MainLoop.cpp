/*
 * Alternates frame and pace; the frame that ends the run is not paced.
 */
#include "app/MainLoop.h"

#include "engine/Backend.h"

int RunMainLoop(Backend& backend, std::function<bool()> frame, std::function<void(double started)> pace,
                std::function<int()> finish) {
  for (;;) {
    const double started = backend.RealTime();
    if (!frame()) break;
    pace(started);
  }
  return finish();
}
