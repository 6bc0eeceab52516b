/*
 * Breaks a label's text greedily into lines and stacks them as a block centred on the anchor.
 * Drawing and both rectangle queries take their lines from one cached list, rebuilt only when its
 * key no longer matches. Drawing and the tight rectangle also share the first line's position,
 * then step down by the same pitch.
 */
#include "engine/WrappedText.h"

#include <sstream>

#include "engine/Engine.h"

const std::vector<std::string>& WrappedText::Lines(Renderer& renderer) const {
  Wrapped& w = m_wrapped;
  // `lineSpacing` is not part of the key because it moves lines without changing where they break.
  if (w.width == wrapWidth && w.size == style.size && w.bold == style.bold && w.text == text) return w.lines;
  w = {text, wrapWidth, style.size, style.bold, {}};
  std::vector<std::string>& lines = w.lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    std::string longer = line.empty() ? word : line + " " + word;
    // With a width of 400, a line of 380 that the next word would bring to 430 is stored as it is,
    // and the word starts the next line.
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

Vec2 WrappedText::FirstLineAnchor(size_t lineCount, float pitch) const {
  const Vec2 c = Anchor();
  const float x = style.align == TextAlign::Left    ? c.x - wrapWidth / 2
                  : style.align == TextAlign::Right ? c.x + wrapWidth / 2
                                                    : c.x;
  // Three lines at pitch 50 around y 600 start at 550. The count becomes a float before the
  // subtraction, since a `size_t` 0 would wrap.
  return {x, c.y - pitch * (static_cast<float>(lineCount) - 1) / 2};
}

void WrappedText::Draw(Renderer& renderer) {
  if (text.empty() || style.color.a <= 0.f) return;
  const TextStyle s = DrawnStyle();
  const std::vector<std::string>& lines = Lines(renderer);
  const float pitch = s.size * lineSpacing;
  Vec2 at = FirstLineAnchor(lines.size(), pitch);
  for (const std::string& line : lines) {
    renderer.DrawText(line, at, s);
    at.y += pitch;
  }
}

RectF WrappedText::ScreenRect() const {
  Vec2 c = Anchor();
  size_t n = Lines(Engine::Current().GetRenderer()).size();
  float h = style.size * lineSpacing * static_cast<float>(n);
  return {c.x - wrapWidth / 2, c.y - h / 2, wrapWidth, h};
}

std::optional<RectF> WrappedText::DrawnRect() const {
  Renderer& renderer = Engine::Current().GetRenderer();
  const std::vector<std::string>& lines = Lines(renderer);
  // Text of nothing but spaces also ends here, as it yields no words.
  if (lines.empty()) return std::nullopt;
  const TextStyle s = DrawnStyle();
  const float pitch = s.size * lineSpacing;
  Vec2 at = FirstLineAnchor(lines.size(), pitch);
  std::optional<RectF> box;
  for (const std::string& line : lines) {
    const Vec2 size = renderer.MeasureText(line, s);
    const RectF r{LineLeft(at.x, size.x), at.y - size.y / 2, size.x, size.y};
    box = box ? box->Union(r) : r;
    at.y += pitch;
  }
  return box;
}
