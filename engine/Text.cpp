#include "engine/Text.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

Vec2 Text::Anchor() const {
  Engine& e = Engine::Current();
  return worldSpace ? e.WorldToScreen(gameObject().Position()) : Engine::CanvasToScreen(gameObject().Position());
}

void Text::Draw(Renderer& renderer) {
  if (text.empty() || style.color.a <= 0.f) return;
  TextStyle s = style;
  s.size *= gameObject().WorldScale().y;
  renderer.DrawText(text, Anchor(), s);
}

RectF Text::ScreenRect() const {
  Vec2 a = Anchor();
  Vec2 size = boxSize;
  if (size.x <= 0) size = Engine::Current().GetRenderer().MeasureText(text, style);
  return {a.x - size.x / 2, a.y - size.y / 2, size.x, size.y};
}

void Text::DumpFields(nlohmann::json& out) const { out["text"] = text; }
