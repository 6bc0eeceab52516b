#pragma once
// Arranges its object's children in a grid of `constraintCount` columns,
// row by row from the object's origin downwards (the origin is the grid's top
// edge, centred; columns fill from the left). Inactive children keep their
// cell, so a scroll view may switch off the ones out of sight.
//
// Lifecycle: arranges at Start and again whenever the number of children
// changed since the last arrangement (checked every Update, or on demand).
#include "engine/Behaviour.h"
#include "engine/Math.h"

class GridLayout : public Behaviour {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int constraintCount = 1;  // columns
  float paddingTop = 0;
  float paddingBottom = 0;

  void Arrange();
  // Arranges when the children changed; true when it did.
  bool ArrangeIfChanged();
  // Width and height of the arranged grid, paddings included.
  Vec2 ContentSize() const;
  // The local position of cell `index` (row-major).
  Vec2 CellPosition(int index) const;

  void Start() override { Arrange(); }
  void Update() override { ArrangeIfChanged(); }

 private:
  size_t m_arranged = static_cast<size_t>(-1);
};
