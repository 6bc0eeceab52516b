/*
 * Breaks a label's text into lines greedily and lays them out as a block centred on its anchor.
 * Lines does the breaking and keeps the result; drawing, both rectangles and the dump go through
 * it, so they share the same breaks. Draw and DrawnRect step from the same first anchor by the
 * same pitch, which keeps the reported box on the drawn text.
 */
#include "engine/WrappedText.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Engine.h"

namespace {
// A word's pieces: up to and with each of `breakAfter`, or the word whole.
std::vector<std::string> Pieces(const std::string& word, const std::string& breakAfter) {
  if (breakAfter.empty()) return {word};
  std::vector<std::string> pieces;
  for (size_t start = 0; start < word.size();) {
    const size_t at = word.find_first_of(breakAfter, start);
    // The break character stays at the end of its piece: "maps/a/b" with "/" gives "maps/", "a/"
    // and "b".
    const size_t end = at == std::string::npos ? word.size() : at + 1;
    pieces.push_back(word.substr(start, end - start));
    start = end;
  }
  return pieces;
}

// Where the character after the one at `i` starts (never inside a UTF-8 sequence).
size_t NextChar(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}
}  // namespace

// The reference points into the cache: a later call after a field changed refills it.
const std::vector<std::string>& WrappedText::Lines(Renderer& renderer) const {
  Wrapped& w = m_wrapped;
  if (w.width == wrapWidth && w.size == style.size && w.bold == style.bold && w.breakAfter == breakAfter &&
      w.text == text)
    return w.lines;
  w = {text, wrapWidth, style.size, style.bold, breakAfter, {}};
  std::vector<std::string>& lines = w.lines;
  // Measured at the unscaled type size, so scaling the object neither moves the breaks nor spoils
  // the cache.
  auto fits = [&](const std::string& s) { return renderer.MeasureText(s, style).x <= wrapWidth; };
  // Extraction splits at any whitespace: newlines and runs of spaces become one space, and blank
  // text gives no lines.
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    bool first = true;
    for (const std::string& piece : Pieces(word, breakAfter)) {
      // A word's first piece follows a space; the others follow the piece before.
      const std::string lead = line.empty() ? "" : line + (first ? " " : "");
      first = false;
      if (fits(lead + piece)) {
        line = lead + piece;
        continue;
      }
      if (breakAfter.empty() || fits(piece)) {
        if (!line.empty()) lines.push_back(line);
        line = piece;
        continue;
      }
      // A piece wider than a line fills this one, then as many as it needs.
      std::string head = lead, rest = piece;
      // With room for four equal characters, "ab" followed by "cdefghij" gives "ab c", "defg" and
      // an open "hij".
      while (!fits(head + rest)) {
        size_t cut = 0;
        for (size_t next = NextChar(rest, 0); next < rest.size() && fits(head + rest.substr(0, next));
             next = NextChar(rest, next))
          cut = next;
        if (cut == 0 && !head.empty()) {  // not one more character here: on to the next line
          // Pushes line, not head, which may end in the joining space.
          lines.push_back(line);
          line.clear();
          head.clear();
          continue;
        }
        // Taking at least one character shortens rest on each such pass; without it the loop would
        // not end.
        if (cut == 0) cut = NextChar(rest, 0);  // a character wider than a line stands alone
        lines.push_back(head + rest.substr(0, cut));
        rest.erase(0, cut);
        line.clear();
        head.clear();
      }
      // The remainder stays open so the next word can join it; an empty one is not pushed at the
      // end.
      line = head + rest;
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
  // Three lines at pitch 50 round y 600 start at 550. The cast comes before the subtraction
  // because an unsigned count of 0 would wrap.
  return {x, c.y - pitch * (static_cast<float>(lineCount) - 1) / 2};
}

void WrappedText::Draw(Renderer& renderer) {
  if (text.empty() || style.color.a <= 0.f) return;
  const TextStyle s = DrawnStyle();
  const std::vector<std::string>& lines = Lines(renderer);
  // Uses the scaled size: type 40 at scale 1.5 gives 60 * 1.25 = 75 between lines.
  const float pitch = s.size * lineSpacing;
  Vec2 at = FirstLineAnchor(lines.size(), pitch);
  for (const std::string& line : lines) {
    renderer.DrawText(line, at, s);
    at.y += pitch;
  }
}

// The layout box rather than the ink: the full wrap width however short the lines, at the unscaled
// size, and no height without lines.
RectF WrappedText::ScreenRect() const {
  Vec2 c = Anchor();
  size_t n = Lines(Engine::Current().GetRenderer()).size();
  float h = style.size * lineSpacing * static_cast<float>(n);
  return {c.x - wrapWidth / 2, c.y - h / 2, wrapWidth, h};
}

std::optional<RectF> WrappedText::DrawnRect() const {
  Renderer& renderer = Engine::Current().GetRenderer();
  const std::vector<std::string>& lines = Lines(renderer);
  if (lines.empty()) return std::nullopt;
  const TextStyle s = DrawnStyle();
  const float pitch = s.size * lineSpacing;
  Vec2 at = FirstLineAnchor(lines.size(), pitch);
  std::optional<RectF> box;
  for (const std::string& line : lines) {
    const Vec2 size = renderer.MeasureText(line, s);
    // The anchor is a line's vertical middle, and its horizontal meaning depends on the alignment,
    // hence LineLeft.
    const RectF r{LineLeft(at.x, size.x), at.y - size.y / 2, size.x, size.y};
    box = box ? box->Union(r) : r;
    at.y += pitch;
  }
  return box;
}

void WrappedText::DumpFields(nlohmann::json& out) const {
  Text::DumpFields(out);
  out["lines"] = Lines(Engine::Current().GetRenderer());
}
