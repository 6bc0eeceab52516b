#pragma once
// Shows parts of a software window's pixels on an X11 display without waiting
// for the server. SDL's own update sends the parts from shared memory and
// then waits a round trip (XSync) until the server has read them, so that the
// next frame may draw into that memory: every frame moving a few drops wakes
// the game twice, and the second wake costs about what the frame's drawing
// does. A part sent with XPutImage travels inside the request, so the pixels
// are the game's again as soon as it is written to the connection: no wait.
// Copying through the socket pays for small parts only; a frame whose parts
// are larger than kMaxSentPixels goes SDL's way (Show says no).
//
// Lifecycle: made by SdlWindowBackend for a window its software renderer
// draws into, when SDL shows it through X11 and the X library SDL loaded is
// there to call (Make gives null anywhere else: Wayland, the web, a GL
// window). Attach() after every new window surface (a resize makes one);
// Show() sends parts of the attached one and flushes. Gone before the window:
// it holds a graphics context of the window's display.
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
};
