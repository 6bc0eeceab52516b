#include "engine/WrappedText.h"

#include <sstream>

#include "engine/Engine.h"

std::vector<std::string> WrappedText::Lines(Renderer& renderer) const {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && renderer.MeasureText(longer, style).x > wrapWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void WrappedText::Draw(Renderer& renderer) {
  if (text.empty() || style.color.a <= 0.f) return;
  TextStyle s = style;
  s.size *= gameObject().WorldScale().y;
  std::vector<std::string> lines = Lines(renderer);
  Vec2 c = Engine::CanvasToScreen(gameObject().Position());
  const float pitch = s.size * lineSpacing;
  float x = style.align == TextAlign::Left ? c.x - wrapWidth / 2 : style.align == TextAlign::Right ? c.x + wrapWidth / 2 : c.x;
  float y = c.y - pitch * (static_cast<float>(lines.size()) - 1) / 2;
  for (const std::string& line : lines) {
    renderer.DrawText(line, {x, y}, s);
    y += pitch;
  }
}

RectF WrappedText::ScreenRect() const {
  Vec2 c = Engine::CanvasToScreen(gameObject().Position());
  size_t n = Lines(Engine::Current().GetRenderer()).size();
  float h = style.size * lineSpacing * static_cast<float>(n);
  return {c.x - wrapWidth / 2, c.y - h / 2, wrapWidth, h};
}
