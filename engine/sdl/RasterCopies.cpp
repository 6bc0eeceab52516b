#include "engine/sdl/RasterCopies.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Renderer.h"

#include "engine/Log.h"

SDL_Texture* RasterCopies::Fitted(SDL_Texture* raster, int w, int h, int quarters) {
  if (quarters < 0 || quarters > 3 || w <= 0 || h <= 0) return nullptr;
  const Key key{raster, w, h, quarters};
  if (auto it = m_copies.find(key); it != m_copies.end()) return it->second;
  int rw = 0, rh = 0;
  if (SDL_QueryTexture(raster, nullptr, nullptr, &rw, &rh) != 0) return nullptr;
  if (quarters == 0 && rw == w && rh == h) return nullptr;  // the raster itself, as it is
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
    copy = Upload(std::move(pixels), w, h, format, SDL_BLENDMODE_NONE);
  return Keep(key, copy);
}

SDL_Texture* RasterCopies::Stepped(SDL_Texture* raster, int w, int h, int steps, int& outW, int& outH) {
  if (w <= 0 || h <= 0) return nullptr;
  const Key key{raster, w, h, kStepped + steps};
  auto it = m_copies.find(key);
  SDL_Texture* copy = it != m_copies.end() ? it->second : Keep(key, MakeStepped(raster, w, h, steps));
  if (copy && SDL_QueryTexture(copy, nullptr, nullptr, &outW, &outH) != 0) return nullptr;
  return copy;
}

void RasterCopies::Clear() {
  for (auto& [key, texture] : m_copies)
    if (texture) SDL_DestroyTexture(texture);
  m_copies.clear();
  m_fittedPixels.clear();
  m_pixelsOf.clear();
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

SDL_Texture* RasterCopies::Upload(std::vector<uint32_t> pixels, int w, int h, Uint32 format,
                                  SDL_BlendMode blend) {
  SDL_Texture* copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!copy || SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4) != 0) {
    Log::Error(std::string("cannot make a copy of a picture: ") + SDL_GetError());
    if (copy) SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, blend);
  if (blend == SDL_BLENDMODE_BLEND &&
      (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888))
    m_pixelsOf[copy] = {std::move(pixels), w, h, format == SDL_PIXELFORMAT_ABGR8888};
  return copy;
}

bool RasterCopies::PixelsOf(SDL_Texture* copy, TintedPicture& out) const {
  auto it = m_pixelsOf.find(copy);
  if (it == m_pixelsOf.end()) return false;
  out = {it->second.pixels.data(), it->second.w, it->second.h, it->second.abgr};
  return true;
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
  return Upload(std::move(out), tw, th, format, SDL_BLENDMODE_BLEND);
}

SDL_Texture* RasterCopies::MakeStepped(SDL_Texture* raster, int w, int h, int steps) {
  const Key fittedKey{raster, w, h, 0};
  auto fitted = m_fittedPixels.find(fittedKey);
  if (fitted == m_fittedPixels.end()) {
    std::vector<uint32_t> pixels;
    if (!Read(raster, w, h, SDL_PIXELFORMAT_ARGB8888, pixels)) return nullptr;
    fitted = m_fittedPixels.emplace(fittedKey, std::move(pixels)).first;
  }
  const std::vector<uint32_t>& src = fitted->second;
  const double turn = static_cast<double>(steps) * static_cast<double>(kTurnStepDeg) * 3.14159265358979323846 / 180.0;
  const double c = std::cos(turn), s = std::sin(turn);
  // The turned box, with a pixel of room on each side for the filtered edge.
  const int tw = static_cast<int>(std::ceil(w * std::fabs(c) + h * std::fabs(s) - 1e-6)) + 2;
  const int th = static_cast<int>(std::ceil(w * std::fabs(s) + h * std::fabs(c) - 1e-6)) + 2;
  // A texel as premultiplied channels; none outside the picture.
  auto texel = [&](int x, int y, double out[4]) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
      out[0] = out[1] = out[2] = out[3] = 0;
      return;
    }
    const uint32_t p = src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    const double a = static_cast<double>(p >> 24) / 255.0;
    out[0] = a * static_cast<double>((p >> 16) & 0xff);
    out[1] = a * static_cast<double>((p >> 8) & 0xff);
    out[2] = a * static_cast<double>(p & 0xff);
    out[3] = a;
  };
  std::vector<uint32_t> out(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      // Turning clockwise on the screen: the source point is turned back.
      const double dx = x + 0.5 - tw / 2.0, dy = y + 0.5 - th / 2.0;
      const double u = dx * c + dy * s + w / 2.0 - 0.5, v = -dx * s + dy * c + h / 2.0 - 0.5;
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const double fx = u - x0, fy = v - y0;
      double t00[4], t10[4], t01[4], t11[4], mix[4];
      texel(x0, y0, t00);
      texel(x0 + 1, y0, t10);
      texel(x0, y0 + 1, t01);
      texel(x0 + 1, y0 + 1, t11);
      for (int k = 0; k < 4; ++k)
        mix[k] = (t00[k] * (1 - fx) + t10[k] * fx) * (1 - fy) + (t01[k] * (1 - fx) + t11[k] * fx) * fy;
      if (mix[3] <= 0) continue;
      auto channel = [&](double premultiplied) {
        return static_cast<uint32_t>(std::lround(std::fmin(255.0, premultiplied / mix[3])));
      };
      const uint32_t alpha = static_cast<uint32_t>(std::lround(std::fmin(255.0, mix[3] * 255.0)));
      out[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] =
          alpha << 24 | channel(mix[0]) << 16 | channel(mix[1]) << 8 | channel(mix[2]);
    }
  return Upload(std::move(out), tw, th, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND);
}
