#pragma once
// Who drives the frames of a run. The desktop (MainLoop.cpp) loops:
// `frame` until it returns false, `pace` after each one (given the time the
// frame started: it sleeps until the next is due), then returns `finish`'s
// exit code. The browser (MainLoop.web.cpp) may not block: it calls `frame`
// from the page's animation frames and paces nothing; RunMainLoop does not
// return there, and `finish` runs once the run is over.
//
// Lifecycle: called once by RunApp after the first scene is loaded. The
// three functions own what they use (a shared state on the heap): in the
// browser they outlive RunApp's stack frame, which emscripten unwinds on its
// way back to the page. Main thread only.
#include <functional>

class Backend;

int RunMainLoop(Backend& backend, std::function<bool()> frame, std::function<void(double started)> pace,
                std::function<int()> finish);
