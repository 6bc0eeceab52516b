#pragma once
// Shows parts of a software window's pixels on an X11 display without waiting
// for the server. SDL's own update sends the parts from the window's shared
// memory and then waits a round trip (XSync) until the server has read them,
// so that the next frame may draw into that memory: every frame moving a few
// drops woke the game twice, and the second wake cost about what the frame's
// drawing does. Here a frame's parts are copied into one of two small shared
// segments of our own, taking turns, and each is sent asking the server for a
// note once it has read it: a frame writes into the segment the server was
// done with a frame ago (should it still be at it, then we wait). Where the
// server can't share memory (another machine), the parts travel inside the
// requests (XPutImage), and the pixels are ours again as soon as they are
// written. Either way a frame whose parts are larger than kMaxSentPixels goes
// SDL's way (Show says no): copying megabytes costs more than the wait.
//
// Lifecycle: made by SdlWindowBackend for a window its software renderer
// draws into, when SDL shows it through X11 and the X library SDL loaded is
// there to call (Make gives null anywhere else: Wayland, the web, a GL
// window). Attach() after every new window surface (a resize makes one);
// Show() sends parts of the attached one and flushes; PaintsWhenMapped() before
// the window is first shown. Gone before the window:
// it holds a graphics context and segments of the window's display.
#include <SDL.h>

#include <memory>
#include <vector>

class X11Present {
 public:
  static constexpr long long kMaxSentPixels = 32 * 1024;

  // Null when this window is not shown through X11 (or the X library can't be reached).
  static std::unique_ptr<X11Present> Make(SDL_Window* window);
  virtual ~X11Present() = default;

  // The window's surface parts will be sent from (null: none until the next).
  virtual void Attach(SDL_Surface* surface) = 0;
  // Sends `areas` (inside the attached surface) to the window and flushes the
  // connection; false, having sent nothing, when there is no surface or the
  // parts are too large to be worth it: the caller shows them its own way.
  virtual bool Show(const std::vector<SDL_Rect>& areas) = 0;
  // Makes the attached surface's pixels the background of the window, which
  // is not on the screen yet: the server paints it as it maps the window, so
  // it never shows an empty one; false when it can't (no surface attached).
  // ClearBackground() after the first frame is shown gives the window back
  // its own (none: what was drawn stays).
  virtual bool PaintsWhenMapped() = 0;
  virtual void ClearBackground() = 0;
};
