// A wrapped label keeps its lines while nothing they depend on changes, and
// wraps again as soon as the text, the width or the type does.
#include "engine/WrappedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Every character 10 units wide at size 20 (bold: 12), scaled with the size.
class CountingMeasure : public Renderer {
 public:
  int measured = 0;
  void Clear(Color) override {}
  void DrawSprite(const std::string&, Vec2, Vec2, float, Color, float, bool) override {}
  void DrawRect(const RectF&, Color) override {}
  void DrawText(const std::string&, Vec2, const TextStyle&) override {}
  Vec2 MeasureText(const std::string& text, const TextStyle& style) override {
    ++measured;
    return {static_cast<float>(text.size()) * (style.bold ? 12.f : 10.f) * style.size / 20.f, style.size};
  }
  void SetClip(std::optional<RectF>) override {}
};

using Lines = std::vector<std::string>;
}  // namespace

TEST(WrappedText, KeepsItsLinesUntilTheTextTheWidthOrTheTypeChanges) {
  CountingMeasure measure;
  WrappedText label("aa bb cc", 20, Color{1, 1, 1, 1}, 50);
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb", "cc"}));
  const int once = measure.measured;
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb", "cc"}));
  label.style.color.a = 0.5f;  // a fade measures the same
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb", "cc"}));
  EXPECT_EQ(measure.measured, once) << "nothing changed: nothing measured again";

  label.text = "aa bb cc dd";
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb", "cc dd"}));
  label.wrapWidth = 90;
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb cc", "dd"}));
  label.style.bold = true;
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb", "cc dd"}));
  label.style.size = 10;
  EXPECT_EQ(label.Lines(measure), (Lines{"aa bb cc dd"}));
}

// With "/" to break after, a path breaks after its slashes, a name wider than
// a line breaks inside (filling the line it starts on), and nothing is lost;
// 10 units a byte, lines of 100.
TEST(WrappedText, APathBreaksAfterItsSlashesAndALongNameInside) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"Saved to /a/bb/ccc", {"Saved to /", "a/bb/ccc"}},
      {"in /aaaaaaaaaaaaaaaaaaaaaaaaa/b", {"in /aaaaaa", "aaaaaaaaaa", "aaaaaaaaa/", "b"}},
      // Two bytes a character here, so 20 units: never cut inside one.
      {"/dir/ééééééééééé", {"/dir/éé", "ééééé", "éééé"}},
      {"short", {"short"}},
  };
  CountingMeasure measure;
  for (const auto& c : cases) {
    WrappedText label(c.text, 20, Color{1, 1, 1, 1}, 100);
    label.breakAfter = "/";
    EXPECT_EQ(label.Lines(measure), c.lines) << c.text;
  }
  WrappedText plain("Saved to /aaaaaaaaaaaaaaaaaaaa", 20, Color{1, 1, 1, 1}, 100);
  EXPECT_EQ(plain.Lines(measure), (Lines{"Saved to", "/aaaaaaaaaaaaaaaaaaaa"})) << "without: a word stands whole";
}
