/*
 * Draws a UI picture and reports where it lies on the canvas. ScreenRect is the unturned box that
 * drawing starts from, and DrawnRect widens it to the bounds of the turned sprite. DrawnColor
 * combines the picture's own colour with its control state just before drawing.
 */
#include "engine/Image.h"

#include "engine/Assets.h"
#include "engine/Engine.h"

void Image::Awake() { Assets::RequireSvg(m_sprite); }

void Image::SetSprite(const std::string& sprite) {
  Assets::RequireSvg(sprite);
  m_sprite = sprite;
}

// The object's position is the centre: at canvas x 200, a width of 100 at scale 2 spans 100 to
// 300.
RectF Image::ScreenRect() const {
  Vec2 c = Engine::CanvasToScreen(gameObject().Position());
  Vec2 s = gameObject().WorldScale();
  float w = m_size.x * s.x, h = m_size.y * s.y;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

Color Image::DrawnColor() const {
  Color c = color * stateTint;
  // Moves a channel towards white by the given share: 0.4 with stateLighten 0.5 becomes 0.7. Alpha
  // is left out, so lightening never makes a picture more opaque.
  auto lighten = [this](float v) { return v + (1.f - v) * stateLighten; };
  return {lighten(c.r), lighten(c.g), lighten(c.b), c.a};
}

void Image::Draw(Renderer& renderer) {
  Color c = DrawnColor();
  // A fully transparent picture draws nothing, yet stays a raycast target, as that depends on
  // raycastTarget alone.
  if (c.a <= 0.f) return;
  RectF r = ScreenRect();
  if (m_sprite.empty()) {
    renderer.DrawRect(r, c);
    return;
  }
  renderer.DrawSprite(m_sprite, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, gameObject().WorldRotation(), c,
                      fillAmount, false);
}

std::optional<RectF> Image::DrawnRect() const {
  RectF r = ScreenRect();
  if (m_sprite.empty()) return r;  // a plain colour is drawn unturned
  return TurnedBounds({r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, gameObject().WorldRotation());
}
