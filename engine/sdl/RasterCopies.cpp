#include "engine/sdl/RasterCopies.h"

#include <string>

#include "engine/Log.h"

SDL_Texture* RasterCopies::Fitted(SDL_Texture* raster, int w, int h, int quarters, uint64_t frame) {
  if (quarters < 0 || quarters > 3 || w <= 0 || h <= 0) return nullptr;
  const Key key{raster, w, h, quarters};
  if (auto it = m_copies.find(key); it != m_copies.end()) return it->second;
  int rw = 0, rh = 0;
  if (SDL_QueryTexture(raster, nullptr, nullptr, &rw, &rh) != 0) return nullptr;
  const bool resized = rw != w || rh != h;
  if (resized) {
    auto [seen, added] = m_lastSeen.try_emplace(key, frame);
    const bool rested = !added && seen->second + 1 == frame;
    if (!rested) {
      seen->second = frame;
      return nullptr;
    }
    m_lastSeen.erase(seen);
  } else if (quarters == 0) {
    return nullptr;  // the raster itself, as it is
  }
  return Keep(key, MakeFitted(raster, w, h, quarters));
}

bool RasterCopies::HasFitted(SDL_Texture* raster, int w, int h, int quarters) const {
  auto it = m_copies.find({raster, w, h, quarters});
  return it != m_copies.end() && it->second;
}

SDL_Texture* RasterCopies::InFormat(SDL_Texture* raster, Uint32 format) {
  if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) return nullptr;
  const Key key{raster, static_cast<int>(format), 0, kInFormat};
  if (auto it = m_copies.find(key); it != m_copies.end()) return it->second;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  SDL_Texture* copy = nullptr;
  if (SDL_QueryTexture(raster, nullptr, nullptr, &w, &h) == 0 && Read(raster, w, h, format, pixels))
    copy = Upload(pixels, w, h, format, SDL_BLENDMODE_NONE);
  return Keep(key, copy);
}

void RasterCopies::Clear() {
  for (auto& [key, texture] : m_copies)
    if (texture) SDL_DestroyTexture(texture);
  m_copies.clear();
  m_lastSeen.clear();
}

SDL_Texture* RasterCopies::Keep(const Key& key, SDL_Texture* copy) {
  if (m_copies.size() >= kMaxCopies) Clear();
  m_copies.emplace(key, copy);
  return copy;
}

bool RasterCopies::Read(SDL_Texture* raster, int w, int h, Uint32 format, std::vector<uint32_t>& pixels) {
  Uint32 own = 0;
  if (SDL_QueryTexture(raster, &own, nullptr, nullptr, nullptr) != 0) return false;
  SDL_Texture* target = SDL_CreateTexture(m_renderer, own, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log::Error(std::string("cannot read a picture back: ") + SDL_GetError());
    return false;
  }
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(raster, &r, &g, &b);
  SDL_GetTextureAlphaMod(raster, &a);
  SDL_SetTextureColorMod(raster, 255, 255, 255);
  SDL_SetTextureAlphaMod(raster, 255);
  // Unblended and unmodulated onto a target of its own format: resized by the
  // same stretch a blended draw stretches it with.
  SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_NONE);
  const bool read = SDL_SetRenderTarget(m_renderer, target) == 0 &&
                    SDL_RenderCopy(m_renderer, raster, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(m_renderer, nullptr, format, pixels.data(), w * 4) == 0;
  SDL_SetRenderTarget(m_renderer, before);
  SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(raster, r, g, b);
  SDL_SetTextureAlphaMod(raster, a);
  SDL_DestroyTexture(target);
  if (!read) Log::Error(std::string("cannot read a picture back: ") + SDL_GetError());
  return read;
}

SDL_Texture* RasterCopies::Upload(const std::vector<uint32_t>& pixels, int w, int h, Uint32 format,
                                  SDL_BlendMode blend) {
  SDL_Texture* copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!copy || SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4) != 0) {
    Log::Error(std::string("cannot make a copy of a picture: ") + SDL_GetError());
    if (copy) SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, blend);
  return copy;
}

SDL_Texture* RasterCopies::MakeFitted(SDL_Texture* raster, int w, int h, int quarters) {
  Uint32 format = 0;
  int rw = 0, rh = 0;
  if (SDL_QueryTexture(raster, &format, nullptr, &rw, &rh) != 0) return nullptr;
  std::vector<uint32_t> pixels;
  if (!Read(raster, w, h, format, pixels)) return nullptr;
  // SDL turns a resized picture in ARGB8888, and an unresized one in its own format.
  if (quarters != 0 && (rw != w || rh != h) && format != SDL_PIXELFORMAT_ARGB8888) {
    std::vector<uint32_t> argb(pixels.size());
    if (SDL_ConvertPixels(w, h, format, pixels.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0)
      return nullptr;
    pixels.swap(argb);
    format = SDL_PIXELFORMAT_ARGB8888;
  }
  const bool sideways = quarters % 2 != 0;
  const int tw = sideways ? h : w, th = sideways ? w : h;
  std::vector<uint32_t> out(pixels.size());
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      // Where the pixel at (x, y) of the turned picture comes from, turning clockwise.
      int sx = x, sy = y;
      if (quarters == 1) sx = y, sy = h - 1 - x;
      if (quarters == 2) sx = w - 1 - x, sy = h - 1 - y;
      if (quarters == 3) sx = w - 1 - y, sy = x;
      out[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] =
          pixels[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
    }
  return Upload(out, tw, th, format, SDL_BLENDMODE_BLEND);
}
