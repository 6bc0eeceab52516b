/*
 * Draws sprites and rectangles with SDL's accelerated calls, into a texture that stays bound as
 * the render target between frames. KeepFrame settles where frames live, and whether m_kept is
 * null then steers Present and the destructor. A sprite is placed in pixels, matched with a
 * ready-made copy if there is one, and drawn by one of two base class helpers.
 */
#include "engine/render/GlRenderer.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/render/PreservedCanvas.h"

GlRenderer::GlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir)
    : SdlRenderer(renderer, cacheDir) {
  // The base constructor does not call OutputChanged, so the first kept frame is made here.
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

// Reached after a new output size or a device reset, when the old texture no longer serves.
void GlRenderer::OutputChanged() { KeepFrame(); }

void GlRenderer::KeepFrame() {
  if (m_kept) {
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_DestroyTexture(m_kept);
    m_kept = nullptr;
  }
  m_canvasKept = PreservedCanvas::Kept();
  // The canvas itself holds the frame, so m_kept stays null and drawing goes straight to the
  // window.
  if (m_canvasKept) return;
  SDL_RendererInfo info;
  int w = 0, h = 0;
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 ||
      !WindowPixels(w, h)) {
    Log::Warn("renderer: no render target, every frame is drawn whole");
    return;
  }
  m_kept = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // On success the texture is left bound, so later drawing lands in it.
  if (m_kept && SDL_SetRenderTarget(m_renderer, m_kept) == 0) {
    // The copy to the window must replace its pixels, not blend with them.
    SDL_SetTextureBlendMode(m_kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_kept, SDL_ScaleModeNearest);
    return;
  }
  Log::Warn(std::string("renderer: cannot keep the frame in a texture (") + SDL_GetError() +
            "), every frame is drawn whole");
  if (m_kept) SDL_DestroyTexture(m_kept);
  // Null is what tells KeepsFrame and Present that no texture holds the frame.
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
  // Tested before PlaceSprite, which may rasterise the picture: an invisible sprite costs nothing.
  if (tint.a <= 0.f || m_clippedAway) return;
  SpriteBlit b;
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b)) return;
  const bool whole = fill >= 1.f;
  // Blending can be skipped only if both picture and tint are opaque; a tint alpha of 0.5 still
  // blends.
  const bool copy = opaque && tint.a >= 1.f;
  const CopyChoice c = ChooseCopy(b, whole);
  if (c.stepped)
    DrawSteppedBySdl(c.stepped, c.steppedDst, tint);
  else
    DrawBySdl(c.texture, b, size, tint, whole, copy, c.turn);
}

bool GlRenderer::ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg,
                                      Color /*tint*/, float fill) {
  // Placing the sprite may rasterise it, and marks its raster as used in this visit.
  SpriteBlit b;
  // A turned picture is turned whole into a picture of its own, then copied one to one.
  if (!PlaceSprite(sprite, centre, size, rotationDeg, fill, b) || b.angle != 0) return false;
  if (b.src.w == b.dst.w && b.src.h == b.dst.h) return false;
  // ChooseCopy makes no copies for a partly filled picture, so this one is scaled as it is drawn.
  if (fill < 1.f) return true;
  // A 100 x 100 raster drawn at 110 x 110 is resampled unless a 110 x 110 copy is already held.
  return !Copies().HasFitted(b.texture, b.dst.w, b.dst.h, 0);
}

void GlRenderer::DrawRect(const RectF& r, Color c) {
  if (m_clippedAway) return;
  // Edges stay fractional, unlike a sprite's: at scale 2 with no offset, x 10.25 lands at 20.5.
  const SDL_FRect dst{m_offsetX + r.x * m_scale, m_offsetY + r.y * m_scale, r.w * m_scale, r.h * m_scale};
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRectF(m_renderer, &dst);
}
