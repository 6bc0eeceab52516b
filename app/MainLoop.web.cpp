// The browser's frame loop (MainLoop.cpp is the desktop's). The page calls
// the frame at every animation frame, so the browser paces it (the display's
// rate, nothing while the tab is hidden) and the page never blocks.
// emscripten_set_main_loop, its last argument set, leaves RunApp by a
// JavaScript exception; the functions are kept here for the page's life.
// A hidden page gets no animation frames, so the frame that tells the game
// it went to the background (SDL's window event for the hidden page) runs at
// once, from the page's own event; the game's pause and its saves happen
// then, not when the player comes back.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <utility>

#include "app/MainLoop.h"

namespace {
struct Run {
  std::function<bool()> frame;
  std::function<int()> finish;
  bool over = false;
};

void Step(void* arg) {
  auto* run = static_cast<Run*>(arg);
  if (run->over || run->frame()) return;
  run->over = true;
  emscripten_cancel_main_loop();
  const int code = run->finish();
  std::fprintf(stderr, "aqueduct: the game ended (exit code %d)\n", code);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  if (event->hidden) Step(arg);
  return EM_FALSE;  // others (SDL) hear of it too
}
}  // namespace

int RunMainLoop(Backend&, std::function<bool()> frame, std::function<void(double)>, std::function<int()> finish) {
  // Held for the page's life: the loop may call it until the page closes.
  static Run run;
  run = {std::move(frame), std::move(finish)};
  emscripten_set_visibilitychange_callback(&run, EM_FALSE, VisibilityChanged);
  emscripten_set_main_loop_arg(Step, &run, 0, 1);
  return 0;  // not reached: the call above does not return
}
