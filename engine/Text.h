#pragma once
// A text label: UI text (canvas units) by default, or text in the world
// (`worldSpace`: positioned by the camera like sprites; size still in canvas
// units). DejaVu Sans, regular or bold.
#include <string>

#include "engine/Drawable.h"

class Text : public Drawable {
 public:
  Text() = default;
  Text(std::string t, float size, Color color, bool bold = false, TextAlign align = TextAlign::Center)
      : text(std::move(t)) {
    style.size = size;
    style.color = color;
    style.bold = bold;
    style.align = align;
  }

  std::string text;
  TextStyle style;
  bool worldSpace = false;
  bool raycastTarget = false;
  Vec2 boxSize{0, 0};  // hit rectangle for raycasts (canvas units); 0: the measured text

  bool IsUI() const override { return !worldSpace; }
  void Draw(Renderer& renderer) override;
  bool RaycastTarget() const override { return raycastTarget; }
  RectF ScreenRect() const override;
  std::optional<RectF> DrawnRect() const override;
  void DumpFields(nlohmann::json& out) const override;

 protected:
  Vec2 Anchor() const;
  // The style as drawn: the type size times the object's scale.
  TextStyle DrawnStyle() const;
  // The left edge of a line `width` wide drawn from `anchorX` in this alignment.
  float LineLeft(float anchorX, float width) const;
};
