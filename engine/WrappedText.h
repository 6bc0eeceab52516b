#pragma once
// A text label broken into lines at spaces so that no line is wider than
// `wrapWidth` canvas units (a word longer than that stands on its own line);
// on the UI, or in the world (`worldSpace`) as any text. Where `breakAfter`
// names characters (a path's "/"), a word may also break after any of them,
// and a piece still wider than a line breaks between two characters, so no
// line is ever wider than `wrapWidth`.
// Lines are `lineSpacing` times the type size apart, the block centred on the
// object; each line follows the style's alignment.
#include <string>
#include <vector>

#include "engine/Text.h"

class WrappedText : public Text {
 public:
  WrappedText(std::string t, float size, Color color, float width, bool bold = false)
      : Text(std::move(t), size, color, bold) {
    wrapWidth = width;
  }

  float wrapWidth = 400;
  float lineSpacing = 1.25f;
  std::string breakAfter;

  // The lines as they are drawn (measured with `renderer`), kept until the
  // text, the width or the type changes: a line is measured word by word, and
  // the frame is recorded every frame something moves.
  const std::vector<std::string>& Lines(Renderer& renderer) const;

  void Draw(Renderer& renderer) override;
  RectF ScreenRect() const override;
  std::optional<RectF> DrawnRect() const override;
  // The text's fields, and its `lines` as drawn.
  void DumpFields(nlohmann::json& out) const override;

 private:
  Vec2 FirstLineAnchor(size_t lineCount, float pitch) const;

  struct Wrapped {
    std::string text;
    float width = -1, size = 0;
    bool bold = false;
    std::string breakAfter;
    std::vector<std::string> lines;
  };
  mutable Wrapped m_wrapped;
};
