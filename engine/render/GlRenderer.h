#pragma once
// Draws with SDL's accelerated renderer (GL, and WebGL in the browser): every
// picture, copy and rectangle goes through SDL's own calls, the GPU blending
// them. Its back buffer does not keep the last frame, and it has no output
// surface to read back: a repaint draws the whole frame (RetainedFrame.h).
#include <optional>
#include <string>

#include "engine/render/SdlRenderer.h"

class GlRenderer : public SdlRenderer {
 public:
  explicit GlRenderer(SDL_Renderer* renderer, const std::optional<std::string>& cacheDir = std::nullopt);

  void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                  bool opaque) override;
  void DrawRect(const RectF& rect, Color c) override;
  bool ResamplesWhenClipped(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                            float fill) override;
};
