/*
 * Places an SVG picture by its object's transform and the camera. Draw and DrawnRect use the same
 * centre, size and rotation, so change them together or the reported bounds stop matching the
 * picture.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Assets.h"
#include "engine/Engine.h"

// The constructor stores a sprite name unchecked; this is its check.
void SpriteRenderer::Awake() { Assets::RequireSvg(m_sprite); }

void SpriteRenderer::SetSprite(const std::string& sprite) {
  // Comes before the assignment, so a throw leaves the old picture in place.
  Assets::RequireSvg(sprite);
  m_sprite = sprite;
}

Vec2 SpriteRenderer::ScreenCentre() const { return Engine::Current().WorldToScreen(gameObject().Position()); }

Vec2 SpriteRenderer::ScreenSize() const {
  Vec2 s = gameObject().WorldScale();
  const float k = Engine::Current().CanvasPerUnit();
  return {m_size.x * s.x * k, m_size.y * s.y * k};
}

void SpriteRenderer::Draw(Renderer& renderer) {
  if (m_sprite.empty()) return;
  renderer.DrawSprite(m_sprite, ScreenCentre(), ScreenSize(), gameObject().WorldRotation(), color, 1.f, opaque);
}

std::optional<RectF> SpriteRenderer::DrawnRect() const {
  if (m_sprite.empty()) return std::nullopt;
  return TurnedBounds(ScreenCentre(), ScreenSize(), gameObject().WorldRotation());
}
