/*
 * Tests world points against a collider, edge included. Signs of the scale are dropped, and a
 * circle takes only the x scale: radius 0.5 at x scale -2 reaches 1 unit.
 */
#include "engine/Collider.h"

#include <cmath>

#include "engine/GameObject.h"

Collider* Collider::Circle(GameObject& o, float r) {
  auto* c = o.AddBehaviour<Collider>();
  c->shape = Shape::Circle;
  c->radius = r;
  return c;
}

bool Collider::Contains(Vec2 p) const {
  Vec3 c = gameObject().Position();
  Vec2 s = gameObject().WorldScale();
  if (shape == Shape::Circle) return Vec2::Distance(p, c.xy()) <= radius * std::fabs(s.x);
  return std::fabs(p.x - c.x) <= size.x * std::fabs(s.x) / 2 && std::fabs(p.y - c.y) <= size.y * std::fabs(s.y) / 2;
}
