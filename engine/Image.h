#pragma once
// A UI picture: an SVG sprite (or a plain colour when no sprite is set) of
// `size` canvas units, centred on its object, tinted, optionally filled only
// up to `fillAmount` from the left. A raycast target unless switched off.
#include <string>

#include "engine/Drawable.h"

class Image : public Drawable {
 public:
  Image() = default;
  Image(std::string sprite, Vec2 size, Color tint = {1, 1, 1, 1})
      : color(tint), m_sprite(std::move(sprite)), m_size(size) {}

  void SetSprite(const std::string& sprite);
  const std::string& Sprite() const { return m_sprite; }
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 s) { m_size = s; }

  Color color{1, 1, 1, 1};
  float fillAmount = 1.f;
  bool raycastTarget = true;
  // Multiplied into the colour by buttons and toggles (their colour states).
  Color stateTint{1, 1, 1, 1};
  // The share of the way to white the tinted colour is drawn (a hovered control).
  float stateLighten = 0;

  // The colour the picture is drawn in: its own under the control's state.
  Color DrawnColor() const;

  void Awake() override;
  bool IsUI() const override { return true; }
  void Draw(Renderer& renderer) override;
  bool RaycastTarget() const override { return raycastTarget; }
  RectF ScreenRect() const override;
  std::optional<RectF> DrawnRect() const override;

 private:
  std::string m_sprite;
  Vec2 m_size{100, 100};
};
