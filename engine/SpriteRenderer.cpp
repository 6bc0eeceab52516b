#include "engine/SpriteRenderer.h"

#include <filesystem>

#include "engine/Assets.h"
#include "engine/Engine.h"

namespace {
void RequireSvg(const std::string& sprite) {
  if (sprite.empty()) return;
  std::string path = Assets::SvgPath(sprite);
  if (!std::filesystem::exists(path)) throw AssetError(path, "missing picture");
}
}  // namespace

void SpriteRenderer::Awake() { RequireSvg(m_sprite); }

void SpriteRenderer::SetSprite(const std::string& sprite) {
  RequireSvg(sprite);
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
