/*
 * Draws a label and reports two boxes for it: DrawnRect follows the alignment and the drawn size,
 * while ScreenRect is the hit box centred on the anchor. Both start from Anchor, which chooses
 * between camera and canvas placement.
 */
#include "engine/Text.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

Vec2 Text::Anchor() const {
  Engine& e = Engine::Current();
  return worldSpace ? e.WorldToScreen(gameObject().Position()) : Engine::CanvasToScreen(gameObject().Position());
}

TextStyle Text::DrawnStyle() const {
  TextStyle s = style;
  // Only the vertical scale counts: size 20 at scale (3, 2) is drawn at 40.
  s.size *= gameObject().WorldScale().y;
  return s;
}

// For anchor 100 and width 40 the left edge is 100 for Left, 60 for Right and 80 for Center.
float Text::LineLeft(float anchorX, float width) const {
  switch (style.align) {
    case TextAlign::Left: return anchorX;
    case TextAlign::Right: return anchorX - width;
    case TextAlign::Center: break;
  }
  return anchorX - width / 2;
}

void Text::Draw(Renderer& renderer) {
  if (text.empty() || style.color.a <= 0.f) return;
  renderer.DrawText(text, Anchor(), DrawnStyle());
}

std::optional<RectF> Text::DrawnRect() const {
  if (text.empty()) return std::nullopt;
  Vec2 a = Anchor();
  Vec2 size = Engine::Current().GetRenderer().MeasureText(text, DrawnStyle());
  return RectF{LineLeft(a.x, size.x), a.y - size.y / 2, size.x, size.y};
}

RectF Text::ScreenRect() const {
  Vec2 a = Anchor();
  Vec2 size = boxSize;
  // A width of 0 or less replaces the height too, even if one was set.
  if (size.x <= 0) size = Engine::Current().GetRenderer().MeasureText(text, style);
  return {a.x - size.x / 2, a.y - size.y / 2, size.x, size.y};
}

void Text::DumpFields(nlohmann::json& out) const {
  out["text"] = text;
  out["color"] = {style.color.r, style.color.g, style.color.b, style.color.a};
}
