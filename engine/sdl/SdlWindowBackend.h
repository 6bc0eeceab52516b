#pragma once
// The real window: SDL2 video, SDL's software renderer for windows up to about
// the canvas' own size and an accelerated one with vsync above where a GPU
// draws it (software when acceleration fails or would rasterise on the CPU:
// RendererChoice.h; the choice is logged), SDL_mixer audio opened once the
// first frame is shown (DeferredAudio, SoundOutput), mouse and touch
// (SDL turns touches into mouse events), Escape and the Android back key as
// the back action, minimised or hidden and shown again as pause and resume
// (AppLifecycle.h: focus changes are neither).
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Backend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/sdl/RendererChoice.h"

class X11Present;

struct WindowOptions {
  int width = 0, height = 0;  // 0: fit the display, at most 720 x 1280
  // Auto: software up to about 720 x 1280 pixels, accelerated above where a
  // GPU draws it (RendererChoice.h).
  using Renderer = RendererChoice::Wanted;
  Renderer renderer = Renderer::Auto;
  std::string title = "Aqueduct";
  bool fullscreen = false;  // open filling the display (SDL_WINDOW_FULLSCREEN_DESKTOP)
  std::optional<std::string> cacheDir;  // the raster cache's folder (SdlRenderer); none: no cache
};

class SdlWindowBackend : public Backend {
 public:
  // Throws std::runtime_error when no window can be opened.
  explicit SdlWindowBackend(const WindowOptions& options);
  ~SdlWindowBackend() override;

  void PollEvents(std::vector<InputEvent>& out, double waitSeconds) override;
  void WaitForEvent(double seconds) override;
  Renderer& GetRenderer() override { return *m_draw; }
  AudioDevice& GetAudio() override { return *m_audio; }
  void Present() override;
  bool KeepsFrame() const override { return m_drawsIntoWindow || m_draw->KeepsFrame(); }
  void PresentAreas(const std::vector<PixelRect>& areas) override;
  bool SaveFrame(const std::string& path, std::string& why) override;
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;
  bool Headless() const override { return false; }
  double RealTime() const override;
  bool SetClipboardText(const std::string& text) override;
  bool SetFullscreen(bool on) override;
  bool Fullscreen() const override;

  SdlRenderer& Draw() { return *m_draw; }

 private:
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
  void UpdateOutputSize();
  // Tries the accelerated renderer; none when it is not to be kept (`why` says why).
  SDL_Renderer* MakeAccelerated(RendererChoice::Wanted wanted, std::string& why);

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<SdlRenderer> m_draw;
  std::unique_ptr<AudioDevice> m_audio;
  bool m_mouseDown = false;
  bool m_paused = false;  // minimised, hidden or in the background
  // The software renderer draws into the window's own pixels, which stay
  // between presents: a frame may show just the parts it changed. (GL keeps
  // its frame in a texture of its own: GlRenderer.h.)
  bool m_drawsIntoWindow = false;
  bool m_hidden = false;  // made hidden, shown with its first frame (ShowFirstFrame)
  // Shows the window, its first frame drawn: on X11 painted by the server as it maps it.
  void ShowFirstFrame();
  std::vector<SDL_Rect> m_areas;
  // Small parts of a frame sent to an X server without SDL's round trip
  // (X11Present.h); null: SDL shows them.
  std::unique_ptr<X11Present> m_x11;
};
