#pragma once
// No window: frames advance exactly 1/60 s, input comes only from scripts, and
// frames are drawn offscreen by SDL's software renderer (the same drawing code
// as the window) only when a capture is wanted. Audio keeps the books silently.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Backend.h"
#include "engine/render/SdlRenderer.h"

class HeadlessBackend : public Backend {
 public:
  // `scale` 2 draws a 1440 x 2560 frame. `cacheDir`: the raster cache's
  // folder (SdlRenderer); none keeps no cache.
  explicit HeadlessBackend(float scale = 1.f, const std::optional<std::string>& cacheDir = std::nullopt);
  ~HeadlessBackend() override;

  void PollEvents(std::vector<InputEvent>&, double) override { m_time += 1.0 / 60.0; }
  Renderer& GetRenderer() override { return *m_draw; }
  AudioDevice& GetAudio() override { return m_audio; }
  void Present() override {}
  bool KeepsFrame() const override { return true; }
  bool SaveFrame(const std::string& path, std::string& why) override;
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) override;
  bool Headless() const override { return true; }
  double RealTime() const override { return m_time; }
  bool SetClipboardText(const std::string& text) override {
    m_clipboard = text;
    return true;
  }
  const std::string& Clipboard() const { return m_clipboard; }
  const std::string* OwnClipboard() const override { return &m_clipboard; }
  bool SetFullscreen(bool on) override {
    m_fullscreen = on;
    return true;
  }
  bool Fullscreen() const override { return m_fullscreen; }
  SdlRenderer& Draw() { return *m_draw; }

 private:
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<SdlRenderer> m_draw;
  NullAudio m_audio;
  double m_time = 0;
  std::string m_clipboard;
  bool m_fullscreen = false;
};
