/*
 * Draws into a surface in memory through SDL's software renderer and hands the pixels out as RGB
 * bytes or a PNG file. The constructor builds fonts, surface, renderer and drawing layer, each
 * needed by a later step, and throws when SDL refuses one. SaveFrame reads through ReadFrame.
 */
#include "engine/headless/HeadlessBackend.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/MakeSdlRenderer.h"
#include "engine/sdl/PngFile.h"

HeadlessBackend::HeadlessBackend(float scale, const std::optional<std::string>& cacheDir) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start fonts: ") + TTF_GetError());
  int w = static_cast<int>(std::lround(720 * scale)), h = static_cast<int>(std::lround(1280 * scale));
  m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!m_surface) throw std::runtime_error(std::string("cannot make the offscreen frame: ") + SDL_GetError());
  m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  if (!m_renderer) throw std::runtime_error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
  m_draw = MakeSdlRenderer(m_renderer, cacheDir);
  m_draw->SetOutputSize(w, h);
  m_draw->SetOutputSurface(m_surface);
}

HeadlessBackend::~HeadlessBackend() {
  // Goes first: its destructor destroys textures and closes fonts, which need the renderer and
  // SDL_ttf still running.
  m_draw.reset();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  TTF_Quit();
  SDL_Quit();
}

bool HeadlessBackend::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  width = m_surface->w;
  height = m_surface->h;
  // Three bytes a pixel with unpadded rows, matching the pitch below: 720 x 1280 takes 2,764,800
  // bytes.
  rgb.resize(static_cast<size_t>(width) * height * 3);
  return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

bool HeadlessBackend::SaveFrame(const std::string& path, std::string& why) {
  std::vector<uint8_t> rgb;
  int w, h;
  if (!ReadFrame(rgb, w, h)) {
    why = "cannot read the frame";
    return false;
  }
  return SavePngRgb(rgb, w, h, path, why);
}
