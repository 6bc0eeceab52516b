#pragma once
// A picture in the world: an SVG sprite of `size` world units (times the
// object's world scale), centred on the object, turned with it, tinted.
#include <string>

#include "engine/Drawable.h"

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(std::string sprite, Vec2 size) : m_sprite(std::move(sprite)), m_size(size) {}

  // Checks that the picture exists (AssetError otherwise); "" draws nothing.
  void SetSprite(const std::string& sprite);
  const std::string& Sprite() const { return m_sprite; }
  Vec2 size() const { return m_size; }
  void SetSize(Vec2 s) { m_size = s; }

  Color color{1, 1, 1, 1};
  bool opaque = false;  // the picture has no transparent pixels: drawn without blending

  void Awake() override;
  void Draw(Renderer& renderer) override;
  std::optional<RectF> DrawnRect() const override;

 private:
  // Centre and size on the screen, canvas units.
  Vec2 ScreenCentre() const;
  Vec2 ScreenSize() const;

  std::string m_sprite;
  Vec2 m_size{1, 1};
};
