#pragma once
// What the engine needs from the machine it runs on: events, drawing, sound,
// frame capture. Two implementations: engine/sdl (a real window) and
// engine/headless (fixed 1/60 s frames, no window, offscreen frames).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Input.h"
#include "engine/Renderer.h"

class Backend {
 public:
  virtual ~Backend() = default;

  // Appends pending platform events; when `waitSeconds` > 0 and none is
  // pending, sleeps until one arrives or the time is up (an idle window).
  virtual void PollEvents(std::vector<InputEvent>& out, double waitSeconds) = 0;
  // Sleeps until an event is pending or `seconds` pass; the event stays queued.
  virtual void WaitForEvent(double /*seconds*/) {}
  virtual Renderer& GetRenderer() = 0;
  virtual AudioDevice& GetAudio() = 0;
  // Shows the frame drawn since the last Present.
  virtual void Present() = 0;
  // Whether the drawn frame stays as it is after Present, so the next frame
  // may repaint only a part of it (a software frame does; a GL back buffer not).
  virtual bool KeepsFrame() const { return false; }
  // Shows the frame drawn since the last Present, which changed only in `areas`.
  virtual void PresentAreas(const std::vector<PixelRect>& /*areas*/) { Present(); }
  // Writes the frame drawn since the last Present as a PNG (24-bit RGB),
  // through engine/OutputFile; false with `why`.
  virtual bool SaveFrame(const std::string& path, std::string& why) = 0;
  // The drawn frame in real pixels, 24-bit RGB rows top to bottom.
  virtual bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) = 0;
  // Headless runs advance exactly 1/60 s per frame and never sleep.
  virtual bool Headless() const = 0;
  // Seconds on a monotonic clock.
  virtual double RealTime() const = 0;
  // Fills the display with the window (the desktop's own resolution) or
  // gives it back its size; false where it cannot. A backend without a
  // window keeps the state only, so scripts can see what a window would do.
  virtual bool SetFullscreen(bool /*on*/) { return false; }
  virtual bool Fullscreen() const { return false; }
  // False where there is no clipboard.
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
  // What a backend without the desktop's clipboard keeps as its own (a
  // headless run, for scripts to read back in the dump); null elsewhere,
  // where the clipboard is the player's and no dump shows it.
  virtual const std::string* OwnClipboard() const { return nullptr; }
};
