/*
 * Places the children of an object in rows and columns and reports how large the result is.
 * Arrange asks CellPosition for each child's spot, while ArrangeIfChanged compares the child count
 * with the one last arranged. ContentSize repeats the same width and row arithmetic, so a change
 * to one formula has to reach the other.
 */
#include "engine/GridLayout.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

// With 3 columns, cells of 100 and spacing 10 the width is 320. Index 4 is row 1, column 1, so x =
// -160 + 50 + 110 = 0 and, without padding, y = -(50 + 110) = -160.
Vec2 GridLayout::CellPosition(int index) const {
  const int columns = std::max(1, constraintCount);
  const float row = static_cast<float>(index / columns), column = static_cast<float>(index % columns);
  const float width = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  return {-width / 2 + cellSize.x / 2 + column * (cellSize.x + spacing.x),
          -(paddingTop + cellSize.y / 2 + row * (cellSize.y + spacing.y))};
}

void GridLayout::Arrange() {
  const auto& children = gameObject().Children();
  for (size_t i = 0; i < children.size(); ++i) {
    Vec2 p = CellPosition(static_cast<int>(i));
    // The child's own z is kept, so arranging leaves its depth alone.
    children[i]->SetLocalPosition({p.x, p.y, children[i]->LocalPosition().z});
  }
  m_arranged = children.size();
  if (Engine::HasCurrent()) Engine::Current().MarkDirty();
}

bool GridLayout::ArrangeIfChanged() {
  // Only the count is compared; after a change of cell size, spacing or child order, call Arrange
  // directly. The initial m_arranged matches no real count, so the first call arranges.
  if (gameObject().Children().size() == m_arranged) return false;
  Arrange();
  return true;
}

Vec2 GridLayout::ContentSize() const {
  const int columns = std::max(1, constraintCount);
  const int n = static_cast<int>(gameObject().Children().size());
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. No children give 0 rows, and the
  // height below then skips the spacing term, which would be negative.
  const int rows = (n + columns - 1) / columns;
  const float width = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  const float height =
      rows == 0 ? 0 : static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  return {width, paddingTop + height + paddingBottom};
}
