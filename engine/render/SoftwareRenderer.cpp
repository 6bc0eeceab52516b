#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/PlainBlend.h"
#include "engine/sdl/TintedBlend.h"

SoftwareRenderer::SoftwareRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir)
    : SdlRenderer(renderer, cacheDir) {}

void SoftwareRenderer::DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                                  float fill, bool opaque) {
  if (tint.a <= 0.f || m_clippedAway) return;
  SpriteBlit b;
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b)) return;
  const bool whole = fill >= 1.f;
  const bool copy = opaque && tint.a >= 1.f;
  // Copies and pictures drawn one to one are blended (or copied) by our own
  // blend, resized ones stretched by our own stretch (SDL's pixels); where
  // those cannot, SDL draws them.
  const CopyChoice c = ChooseCopy(b, whole);
  if (c.stepped) {
    if (!BlendCopy(c.stepped, c.steppedDst, tint)) DrawSteppedBySdl(c.stepped, c.steppedDst, tint);
    return;
  }
  const bool oneToOne = c.texture != b.texture || (b.src.w == b.dst.w && b.src.h == b.dst.h);
  if (!c.turn && oneToOne && BlendCopy(c.texture, b.dst, tint, copy)) return;
  if (!c.turn && !oneToOne && !copy && BlendStretched(b.texture, b.src, b.dst, tint)) return;
  DrawBySdl(c.texture, b, size, tint, whole, copy, c.turn);
}

bool SoftwareRenderer::BlendCopy(SDL_Texture* texture, const SDL_Rect& dst, Color tint, bool opaque) {
  const Uint8 r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
  // Untinted, SDL blends and copies with blitters of its own, rounding
  // otherwise: ours follow them where those are known (PlainBlend.h). A
  // tinted copy is SDL's to draw.
  const bool plain = (r & g & b & a) == 255;
  if (opaque && !plain) return false;
  if (!(plain ? CanBlendPlainOnto(m_outputSurface) : CanBlendTintedOnto(m_outputSurface))) return false;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (!opaque && (SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)) return false;
  SDL_RenderFlush(m_renderer);  // what was drawn before lies under it
  TintedPicture picture;
  if (!RasterCopies::Lock(texture, picture)) return false;
  picture.w = std::min(picture.w, dst.w);  // the left part of a filling bar
  const SDL_Rect clip = m_clip ? *m_clip : SDL_Rect{0, 0, m_outW, m_outH};
  if (opaque)
    CopyPlain(picture, dst.x, dst.y, m_outputSurface, clip);
  else if (plain)
    BlendPlain(picture, dst.x, dst.y, m_outputSurface, clip);
  else
    BlendTinted(picture, dst.x, dst.y, m_outputSurface, clip, r, g, b, a);
  RasterCopies::Unlock(texture);
  return true;
}

bool SoftwareRenderer::StretchesItself(SDL_Texture* texture, const SDL_Rect& dst, Color tint) const {
  const Uint8 r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
  // Untinted, SDL blends the stretched picture as it blends one drawn one to one (PlainBlend.h).
  const bool plain = (r & g & b & a) == 255;
  if (!(plain ? CanBlendPlainOnto(m_outputSurface) : CanBlendTintedOnto(m_outputSurface)) ||
      !LinearStretch::Available())
    return false;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  if (plain && (SDL_GetTextureBlendMode(texture, &blend) != 0 || blend != SDL_BLENDMODE_BLEND)) return false;
  // SDL cuts a resized picture at the output's edge with proportions of its own.
  const SDL_Rect whole{0, 0, m_outputSurface->w, m_outputSurface->h};
  SDL_Rect inside;
  if (!SDL_IntersectRect(&dst, &whole, &inside) || !SDL_RectEquals(&inside, &dst)) return false;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;  // SDL picks the nearest pixel for that
  return SDL_GetTextureScaleMode(texture, &mode) == 0 && mode != SDL_ScaleModeNearest &&
         RasterCopies::Lockable(texture);
}

bool SoftwareRenderer::BlendStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, Color tint) {
  if (!StretchesItself(texture, dst, tint)) return false;
  const Uint8 r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
  // Only the rows the clip leaves are stretched: each as it is in the whole picture.
  const SDL_Rect clip = m_clip ? *m_clip : SDL_Rect{0, 0, m_outputSurface->w, m_outputSurface->h};
  const int first = std::max(0, clip.y - dst.y), last = std::min(dst.h, clip.y + clip.h - dst.y);
  if (first >= last || clip.x >= dst.x + dst.w || clip.x + clip.w <= dst.x) return true;  // nothing of it shows
  const bool plain = (r & g & b & a) == 255;
  auto blend = [&](const TintedPicture& rows, int top) {
    if (plain)
      BlendPlain(rows, dst.x, dst.y + top, m_outputSurface, clip);
    else
      BlendTinted(rows, dst.x, dst.y + top, m_outputSurface, clip, r, g, b, a);
  };
  SDL_RenderFlush(m_renderer);
  TintedPicture picture;
  if (!RasterCopies::Lock(texture, picture)) return false;
  // The part drawn, within the picture (a filling bar's left part).
  bool drawn = src.x >= 0 && src.y >= 0 && src.x + src.w <= picture.w && src.y + src.h <= picture.h;
  const TintedPicture part{picture.pixels + static_cast<ptrdiff_t>(src.y) * picture.stride + src.x, src.w, src.h,
                           picture.abgr, picture.stride};
  if (drawn && dst.w * dst.h <= kStretchPixels) {
    // Small enough to keep whole: the same picture at the same size again (a
    // ring drawn over the spray every frame, growing a step every few) is
    // blended from the pixels stretched last time.
    const Stretched key{texture, src, dst.w, dst.h, m_pictureGeneration};
    if (!(m_stretchedOf == key)) {
      m_stretched.resize(static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h));
      m_stretchedOf = {};
      drawn = m_stretch.Into(part, dst.w, dst.h, m_stretched.data());
      if (drawn) m_stretchedOf = key;
    }
    if (drawn)
      blend({m_stretched.data() + static_cast<ptrdiff_t>(first) * dst.w, dst.w, last - first, picture.abgr, dst.w},
            first);
    RasterCopies::Unlock(texture);
    return drawn;
  }
  // A band of rows at a time, through a buffer kept for it; only the first
  // band can fail, the others asking the same of the stretch.
  m_stretchedOf = {};
  const int rows = std::max(1, std::min(dst.h, kStretchPixels / dst.w));
  m_stretched.resize(static_cast<size_t>(rows) * static_cast<size_t>(dst.w));
  for (int top = first; drawn && top < last; top += rows) {
    const int band = std::min(rows, last - top);
    drawn = m_stretch.Into(part, dst.w, dst.h, m_stretched.data(), top, band);
    if (drawn) blend({m_stretched.data(), dst.w, band, picture.abgr, dst.w}, top);
  }
  RasterCopies::Unlock(texture);
  return drawn;
}

bool SoftwareRenderer::ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg,
                                            Color tint, float fill) {
  SpriteBlit b;
  // A turned picture is turned whole into a picture of its own, then copied one to one.
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b) || b.angle != 0) return false;
  if (b.src.w == b.dst.w && b.src.h == b.dst.h) return false;
  if (fill < 1.f) return true;
  return !Copies().HasFitted(b.texture, b.dst.w, b.dst.h, 0) && !StretchesItself(b.texture, b.dst, tint);
}

void SoftwareRenderer::DrawRect(const RectF& r, Color c) {
  if (m_clippedAway) return;
  const SDL_FRect dst{m_offsetX + r.x * m_scale, m_offsetY + r.y * m_scale, r.w * m_scale, r.h * m_scale};
  if (ToByte(c.a) < 255 && CanBlendTintedOnto(m_outputSurface)) {
    // Blended by our own fill (a dimmed screen is most of a frame to SDL),
    // placed as SDL's software renderer places it: truncated, a pixel at least.
    SDL_RenderFlush(m_renderer);
    const SDL_Rect px{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                      std::max(static_cast<int>(dst.h), 1)};
    BlendFill(m_outputSurface, px, m_clip ? *m_clip : SDL_Rect{0, 0, m_outW, m_outH}, ToByte(c.r), ToByte(c.g),
              ToByte(c.b), ToByte(c.a));
    return;
  }
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRectF(m_renderer, &dst);
}

namespace {
// Whether the rows of `area` can be copied in and out of `surface` as they are.
bool CopiesRowsOf(const SDL_Surface* surface, const PixelRect& area) {
  return surface && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface) && area.x >= 0 && area.y >= 0 &&
         area.Right() <= surface->w && area.Bottom() <= surface->h;
}
uint32_t* RowOf(SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     static_cast<ptrdiff_t>(y) * surface->pitch) +
         x;
}
}  // namespace

bool SoftwareRenderer::ReadPixels(const PixelRect& area, uint32_t* into) {
  if (!CopiesRowsOf(m_outputSurface, area)) return false;
  SDL_RenderFlush(m_renderer);  // what is queued lands first
  const size_t row = static_cast<size_t>(area.w) * sizeof(uint32_t);
  for (int y = 0; y < area.h; ++y)
    std::memcpy(into + static_cast<ptrdiff_t>(y) * area.w, RowOf(m_outputSurface, area.x, area.y + y), row);
  return true;
}

void SoftwareRenderer::WritePixels(const PixelRect& area, const uint32_t* from, int stride) {
  if (!CopiesRowsOf(m_outputSurface, area)) return;
  SDL_RenderFlush(m_renderer);
  const size_t row = static_cast<size_t>(area.w) * sizeof(uint32_t);
  for (int y = 0; y < area.h; ++y)
    std::memcpy(RowOf(m_outputSurface, area.x, area.y + y), from + static_cast<ptrdiff_t>(y) * stride, row);
}
