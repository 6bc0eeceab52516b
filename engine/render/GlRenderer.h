#pragma once
// Draws with SDL's accelerated renderer (GL, and WebGL in the browser): every
// picture, copy and rectangle goes through SDL's own calls, the GPU blending
// them. A GL back buffer does not keep the last frame, so the frame is drawn
// into a texture of the window's size that stays (the kept frame), and
// Present copies it whole to the window: the next frame repaints only what
// changed into it (RetainedFrame.h), clipped to the damage. Where SDL makes
// no render target the frame goes straight to the window, drawn whole each
// time. In the browser, a canvas that preserves its drawing buffer
// (PreservedCanvas.h) is itself the kept frame: repainted in place, no copy.
// There is no output surface to read back.
#include <optional>
#include <string>

#include "engine/render/SdlRenderer.h"

class GlRenderer : public SdlRenderer {
 public:
  explicit GlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir = std::nullopt);
  ~GlRenderer() override;

  bool KeepsFrame() const override { return m_kept != nullptr || m_canvasKept; }
  void Present() override;
  bool WindowPixels(int& width, int& height) override;

  void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                  bool opaque) override;
  void DrawRect(const RectF& rect, Color c) override;
  bool ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                            float fill) override;

 protected:
  void OutputChanged() override;

 private:
  // Makes the kept frame at the window's size and draws into it; none (the
  // window drawn into, whole) where SDL can't make one, logged.
  void KeepFrame();

  SDL_Texture* m_kept = nullptr;
  bool m_canvasKept = false;  // the window's own pixels stay: drawn into straight
};
