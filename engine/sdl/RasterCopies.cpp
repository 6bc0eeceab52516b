#include "engine/sdl/RasterCopies.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/sdl/LinearStretch.h"

namespace {
// A copy that could not be made is said so once, where it was tried.
SDL_Texture* Made(SDL_Texture* copy) {
  if (!copy) Log::Error(std::string("cannot make a copy of a picture: ") + SDL_GetError());
  return copy;
}

bool Software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

RasterCopies::RasterCopies(SDL_Renderer* renderer) : m_renderer(renderer) {}

SDL_Texture* RasterCopies::Upload(SDL_Renderer* renderer, const void* pixels, int pitch, int w, int h, Uint32 format,
                                  SDL_BlendMode blend) {
  // The software renderer keeps a texture as a surface: a streaming one is
  // the same surface, and locking it hands over its own pixels. Another
  // renderer would keep a second copy of them for that.
  const SDL_TextureAccess access = Software(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
  if (!texture) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, blend);
  return texture;
}

bool RasterCopies::Lockable(SDL_Texture* texture) {
  Uint32 format = 0;
  int access = 0;
  return SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
         (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888);
}

bool RasterCopies::Lock(SDL_Texture* texture, TintedPicture& out) {
  Uint32 format = 0;
  int w = 0, h = 0;
  if (!Lockable(texture) || SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  out = {static_cast<const uint32_t*>(pixels), w, h, format == SDL_PIXELFORMAT_ABGR8888, pitch / 4};
  return true;
}

SDL_Texture* RasterCopies::Fitted(SDL_Texture* raster, int w, int h, int quarters) {
  if (quarters < 0 || quarters > 3 || w <= 0 || h <= 0) return nullptr;
  const Key key{raster, w, h, quarters};
  if (auto it = m_copies.find(key); it != m_copies.end()) return Use(it->second);
  int rw = 0, rh = 0;
  if (SDL_QueryTexture(raster, nullptr, nullptr, &rw, &rh) != 0) return nullptr;
  if (quarters == 0 && rw == w && rh == h) return nullptr;  // the raster itself, as it is
  return Keep(key, MakeFitted(raster, w, h, quarters));
}

SDL_Texture* RasterCopies::FittedOnDemand(SDL_Texture* raster, int w, int h) {
  const Key key{raster, w, h, 0};
  if (auto it = m_copies.find(key); it != m_copies.end()) return Use(it->second);
  Demand& d = m_demand[key];
  if (m_frame - d.since > kDemandFrames) d = {0, m_frame};
  if (++d.uses < kDemandUses) return nullptr;
  m_demand.erase(key);
  return Fitted(raster, w, h, 0);
}

bool RasterCopies::HasFitted(SDL_Texture* raster, int w, int h, int quarters) const {
  auto it = m_copies.find({raster, w, h, quarters});
  return it != m_copies.end() && it->second.texture;
}

SDL_Texture* RasterCopies::Stepped(SDL_Texture* raster, int w, int h, int steps, int& outW, int& outH) {
  if (w <= 0 || h <= 0) return nullptr;
  const Key key{raster, w, h, kStepped + steps};
  SDL_Texture* copy = nullptr;
  if (auto it = m_copies.find(key); it != m_copies.end()) {
    copy = Use(it->second);
  } else {
    copy = Keep(key, MakeStepped(raster, w, h, steps));
  }
  if (copy && SDL_QueryTexture(copy, nullptr, nullptr, &outW, &outH) != 0) return nullptr;
  return copy;
}

SDL_Texture* RasterCopies::Use(Copy& copy) {
  copy.visit = m_visit;
  copy.frame = m_frame;
  // Drawn again in the frame it was made for (once a rectangle repainted) is no use again.
  if (m_frame != copy.made) copy.again = true;
  return copy.texture;
}

template <typename Unused>
size_t RasterCopies::Release(Unused unused) {
  const size_t before = m_copies.size();
  std::erase_if(m_copies, [&](const auto& entry) {
    if (!unused(entry.second)) return false;
    if (SDL_Texture* texture = entry.second.texture) {
      m_bytes -= BytesOf(texture);
      SDL_DestroyTexture(texture);
    }
    return true;
  });
  return before - m_copies.size();
}

size_t RasterCopies::ReleaseUnused() {
  return Release([this](const Copy& c) { return c.visit != m_visit; });
}

void RasterCopies::FrameDrawn() {
  ++m_frame;
  // Only the copies made lately are looked at, not every one kept: a burst
  // of spinning sparks makes a few a frame beside hundreds that stay.
  size_t kept = 0;
  for (const Fresh& f : m_fresh) {
    if (f.made + 2 > m_frame) {
      m_fresh[kept++] = f;
      continue;
    }
    auto it = m_copies.find(f.key);
    // Gone already (cleared, released), or made again since: not this one.
    if (it == m_copies.end() || it->second.made != f.made || it->second.again) continue;
    if (SDL_Texture* texture = it->second.texture) {
      m_bytes -= BytesOf(texture);
      SDL_DestroyTexture(texture);
    }
    m_copies.erase(it);
  }
  m_fresh.resize(kept);
  if (m_frame % kDemandFrames == 0)
    std::erase_if(m_demand, [this](const auto& entry) { return m_frame - entry.second.since > kDemandFrames; });
  if (m_frame - m_sweptAt < kIdleFrames) return;
  Release([this](const Copy& c) { return c.frame < m_sweptAt; });
  m_sweptAt = m_frame;
}

void RasterCopies::Clear() {
  for (auto& [key, copy] : m_copies)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  m_copies.clear();
  m_fresh.clear();
  m_demand.clear();
  m_bytes = 0;
}

size_t RasterCopies::BytesOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

SDL_Texture* RasterCopies::Keep(const Key& key, SDL_Texture* copy) {
  const size_t bytes = copy ? BytesOf(copy) : 0;
  if (m_copies.size() >= kMaxCopies || m_bytes + bytes > kMaxBytes) Clear();
  m_copies.emplace(key, Copy{copy, m_visit, m_frame, m_frame});
  m_fresh.push_back({key, m_frame});
  m_bytes += bytes;
  return copy;
}

bool RasterCopies::Read(SDL_Texture* raster, int w, int h, Uint32 format, std::vector<uint32_t>& pixels) {
  Uint32 own = 0;
  if (SDL_QueryTexture(raster, &own, nullptr, nullptr, nullptr) != 0) return false;
  // In its own format, resized smoothly from pixels we can reach: by our own
  // stretch, SDL's pixels, with no picture to draw it onto.
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  TintedPicture from;
  if (format == own && SDL_GetTextureScaleMode(raster, &mode) == 0 && mode != SDL_ScaleModeNearest &&
      LinearStretch::Available() && Lock(raster, from)) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const bool stretched = m_stretch.Into(from, w, h, pixels.data());
    Unlock(raster);
    if (stretched) return true;
  }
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
  if (quarters == 0) return Made(Upload(m_renderer, pixels.data(), w * 4, w, h, format, SDL_BLENDMODE_BLEND));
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
  pixels = {};
  return Made(Upload(m_renderer, out.data(), tw * 4, tw, th, format, SDL_BLENDMODE_BLEND));
}

SDL_Texture* RasterCopies::MakeStepped(SDL_Texture* raster, int w, int h, int steps) {
  // The fitted picture, read for this step and let go with it: a step is made once.
  std::vector<uint32_t> src;
  if (!Read(raster, w, h, SDL_PIXELFORMAT_ARGB8888, src)) return nullptr;
  const double turn = static_cast<double>(steps) * static_cast<double>(kTurnStepDeg) * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
  // The turned box, with a pixel of room on each side for the filtered edge.
  const int tw = static_cast<int>(std::ceil(static_cast<float>(w) * std::fabs(c) + static_cast<float>(h) * std::fabs(s) - 1e-4f)) + 2;
  const int th = static_cast<int>(std::ceil(static_cast<float>(w) * std::fabs(s) + static_cast<float>(h) * std::fabs(c) - 1e-4f)) + 2;
  // A texel's channels premultiplied by its alpha (0 to 1); none outside the picture.
  struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
  };
  auto texel = [&](int x, int y) {
    Texel t;
    if (x < 0 || y < 0 || x >= w || y >= h) return t;
    const uint32_t p = src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    t.a = static_cast<float>(p >> 24) / 255.f;
    t.r = t.a * static_cast<float>((p >> 16) & 0xff);
    t.g = t.a * static_cast<float>((p >> 8) & 0xff);
    t.b = t.a * static_cast<float>(p & 0xff);
    return t;
  };
  auto byte = [](float v) { return static_cast<uint32_t>(std::fmin(255.f, v) + 0.5f); };
  std::vector<uint32_t> out(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
  const float halfW = static_cast<float>(w) / 2 - 0.5f, halfH = static_cast<float>(h) / 2 - 0.5f;
  for (int y = 0; y < th; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(th) / 2;
    for (int x = 0; x < tw; ++x) {
      // Turning clockwise on the screen: the source point is turned back.
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(tw) / 2;
      const float u = dx * c + dy * s + halfW, v = -dx * s + dy * c + halfH;
      if (u <= -1.f || v <= -1.f || u >= static_cast<float>(w) || v >= static_cast<float>(h)) continue;
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
      const Texel t00 = texel(x0, y0), t10 = texel(x0 + 1, y0), t01 = texel(x0, y0 + 1), t11 = texel(x0 + 1, y0 + 1);
      const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
      const float a = t00.a * w00 + t10.a * w10 + t01.a * w01 + t11.a * w11;
      if (a <= 0.f) continue;
      const float r = (t00.r * w00 + t10.r * w10 + t01.r * w01 + t11.r * w11) / a;
      const float g = (t00.g * w00 + t10.g * w10 + t01.g * w01 + t11.g * w11) / a;
      const float b = (t00.b * w00 + t10.b * w10 + t01.b * w01 + t11.b * w11) / a;
      out[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] =
          byte(a * 255.f) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
  }
  return Made(Upload(m_renderer, out.data(), tw * 4, tw, th, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND));
}
