#pragma once
// Makes its object receive presses in the world: a box (`size`, world units,
// times the world scale; not turned) or a circle (`radius`) around the object.
// When colliders overlap, the nearest (smallest z), then the newest, wins.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Collider : public Behaviour {
 public:
  enum class Shape { Box, Circle };
  Collider() = default;
  explicit Collider(Vec2 boxSize) : size(boxSize) {}
  static Collider* Circle(GameObject& o, float radius);

  bool Contains(Vec2 worldPoint) const;

  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  float radius = 0.5f;
};
