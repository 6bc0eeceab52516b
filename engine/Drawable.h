#pragma once
// Base of everything that draws. World drawables are sorted by sorting order,
// then by depth (larger z is farther, drawn first), then creation order; UI
// drawables are drawn after the world, canvas by canvas, in hierarchy order
// (later siblings on top).
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

class Drawable : public Behaviour {
 public:
  virtual bool IsUI() const { return false; }
  virtual void Draw(Renderer& renderer) = 0;
  // Something still moves without any tween (live particles).
  virtual bool Animating() const { return false; }
  // UI hit testing.
  virtual bool RaycastTarget() const { return false; }
  virtual RectF ScreenRect() const { return {}; }
  // Where it draws on the screen, canvas units: the axis-aligned box around
  // the picture as its transform and the camera place it (also while it is
  // fully transparent); none while it has nothing to draw. Scene dumps show it.
  virtual std::optional<RectF> DrawnRect() const { return std::nullopt; }

  int sortingOrder = 0;
};

// A rectangle as scene dumps write it: [left, top, width, height].
void DumpRect(nlohmann::json& out, const char* key, const RectF& rect);
