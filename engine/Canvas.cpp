/*
 * Turns the mask's centre into a screen rectangle; `size` is used as it is, without the object's
 * scale.
 */
#include "engine/Canvas.h"

#include "engine/Drawable.h"
#include "engine/Engine.h"

RectF RectMask::ScreenRect() const {
  Vec2 c = Engine::CanvasToScreen(gameObject().Position());
  return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

void RectMask::DumpFields(nlohmann::json& out) const { DumpRect(out, "clip", ScreenRect()); }
