#include "engine/render/GlRenderer.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/render/PreservedCanvas.h"

GlRenderer::GlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir)
    : SdlRenderer(renderer, cacheDir) {
  KeepFrame();
}

GlRenderer::~GlRenderer() {
  if (!m_kept) return;
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_DestroyTexture(m_kept);
}

bool GlRenderer::WindowPixels(int& width, int& height) {
  // With a target set SDL answers the target's size.
  SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
  if (target) SDL_SetRenderTarget(m_renderer, nullptr);
  const bool known = SDL_GetRendererOutputSize(m_renderer, &width, &height) == 0;
  if (target) SDL_SetRenderTarget(m_renderer, target);
  return known;
}

void GlRenderer::OutputChanged() { KeepFrame(); }

void GlRenderer::KeepFrame() {
  if (m_kept) {
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_DestroyTexture(m_kept);
    m_kept = nullptr;
  }
  m_canvasKept = PreservedCanvas::Kept();
  if (m_canvasKept) return;
  SDL_RendererInfo info;
  int w = 0, h = 0;
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 ||
      !WindowPixels(w, h)) {
    Log::Warn("renderer: no render target, every frame is drawn whole");
    return;
  }
  m_kept = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (m_kept && SDL_SetRenderTarget(m_renderer, m_kept) == 0) {
    SDL_SetTextureBlendMode(m_kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_kept, SDL_ScaleModeNearest);
    return;
  }
  Log::Warn(std::string("renderer: cannot keep the frame in a texture (") + SDL_GetError() +
            "), every frame is drawn whole");
  if (m_kept) SDL_DestroyTexture(m_kept);
  m_kept = nullptr;
}

void GlRenderer::Present() {
  if (!m_kept) {
    SDL_RenderPresent(m_renderer);
    return;
  }
  // The whole kept frame to the back buffer, which holds nothing of the last one.
  SDL_SetRenderTarget(m_renderer, nullptr);
  SDL_RenderCopy(m_renderer, m_kept, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
  SDL_SetRenderTarget(m_renderer, m_kept);
  // A new target starts unclipped.
  if (m_clip && !m_clippedAway) SDL_RenderSetClipRect(m_renderer, &*m_clip);
}

void GlRenderer::DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                            float fill, bool opaque) {
  if (tint.a <= 0.f || m_clippedAway) return;
  SpriteBlit b;
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b)) return;
  const bool whole = fill >= 1.f;
  const bool copy = opaque && tint.a >= 1.f;
  SDL_Texture* texture = b.texture;
  bool turn = b.angle != 0;
  int quarters = 0;
  // Resized only (a pulse, a ring growing), it is resized as it is drawn: a
  // copy for every size it passes through would be held for little. A small
  // one drawn at a size again and again (drops growing as they fly) is
  // copied all the same: its copies cost next to nothing.
  if (whole && FitsInPlace(b, quarters)) {
    SDL_Texture* fitted = nullptr;
    if (quarters != 0)
      fitted = Copies().Fitted(b.texture, b.dst.w, b.dst.h, quarters);
    else if (b.dst.w * b.dst.h <= kSmallCopyPixels)
      fitted = Copies().FittedOnDemand(b.texture, b.dst.w, b.dst.h);
    if (fitted) {
      texture = fitted;
      turn = false;
    }
  }
  int steps = 0;
  if (turn && whole && OnTurnStep(b.angle, steps)) {
    int tw = 0, th = 0;
    if (SDL_Texture* stepped = Copies().Stepped(b.texture, b.dst.w, b.dst.h, steps, tw, th)) {
      // Centred where the picture's middle is.
      const SDL_Rect dst{static_cast<int>(std::lround(b.dst.x + (b.dst.w - tw) / 2.0)),
                         static_cast<int>(std::lround(b.dst.y + (b.dst.h - th) / 2.0)), tw, th};
      SDL_SetTextureColorMod(stepped, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
      SDL_SetTextureAlphaMod(stepped, ToByte(tint.a));
      SDL_RenderCopy(m_renderer, stepped, nullptr, &dst);
      return;
    }
  }
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  const SDL_Rect* src = whole || texture != b.texture ? nullptr : &b.src;
  if (!turn) {
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m_renderer, texture, src, &b.dst);
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    // Turned about the middle of the whole picture, also when only a part is drawn.
    const float fullW = static_cast<float>(PixelSize(size).first);
    const SDL_FRect dst{static_cast<float>(b.dst.x), static_cast<float>(b.dst.y), static_cast<float>(b.dst.w),
                        static_cast<float>(b.dst.h)};
    const SDL_FPoint pivot{fullW / 2, dst.h / 2};
    SDL_RenderCopyExF(m_renderer, texture, src, &dst, b.angle, &pivot, SDL_FLIP_NONE);
  }
}

bool GlRenderer::ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg,
                                      Color /*tint*/, float fill) {
  SpriteBlit b;
  // A turned picture is turned whole into a picture of its own, then copied one to one.
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b) || b.angle != 0) return false;
  if (b.src.w == b.dst.w && b.src.h == b.dst.h) return false;
  if (fill < 1.f) return true;
  return !Copies().HasFitted(b.texture, b.dst.w, b.dst.h, 0);
}

void GlRenderer::DrawRect(const RectF& r, Color c) {
  if (m_clippedAway) return;
  const SDL_FRect dst{m_offsetX + r.x * m_scale, m_offsetY + r.y * m_scale, r.w * m_scale, r.h * m_scale};
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRectF(m_renderer, &dst);
}
