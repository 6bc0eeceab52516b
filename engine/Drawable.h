#pragma once
// Base of everything that draws. World drawables are sorted by sorting order,
// then by depth (larger z is farther, drawn first), then creation order; UI
// drawables are drawn after the world, canvas by canvas, in hierarchy order
// (later siblings on top).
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

  int sortingOrder = 0;
};
