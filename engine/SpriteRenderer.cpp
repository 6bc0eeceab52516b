#include "engine/SpriteRenderer.h"

#include "engine/Assets.h"
#include "engine/Engine.h"

void SpriteRenderer::Awake() { Assets::RequireSvg(m_sprite); }

void SpriteRenderer::SetSprite(const std::string& sprite) {
  Assets::RequireSvg(sprite);
  m_sprite = sprite;
}

void SpriteRenderer::Draw(Renderer& renderer) {
  if (m_sprite.empty()) return;
  Engine& e = Engine::Current();
  GameObject& o = gameObject();
  Vec2 s = o.WorldScale();
  Vec2 px{m_size.x * s.x * Engine::kPixelsPerUnit, m_size.y * s.y * Engine::kPixelsPerUnit};
  renderer.DrawSprite(m_sprite, e.WorldToScreen(o.Position()), px, o.WorldRotation(), color, 1.f, opaque);
}
