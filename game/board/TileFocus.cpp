/*
 * Tracks the focused tile as a cell, not a pointer, and looks the tile up again on each use. Key
 * handling and the frame's rectangle both begin with Cell(), but only OnKey stores its answer in
 * m_cell. Reading the rectangle or dumping the fields therefore changes nothing.
 */
#include "game/board/TileFocus.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/board/Pipe.h"
#include "game/levels/Level.h"

std::optional<std::pair<int, int>> TileFocus::Cell() const {
  if (m_cell && Pipe::GetByDiscreteCoordinate(m_cell->first, m_cell->second)) return m_cell;
  std::optional<std::pair<int, int>> any;
  // Top row first, left to right: a tile with `first` set wins at once, otherwise the earliest
  // tile met is used.
  for (int dy = Level::kRows - 1; dy >= 0; --dy)
    for (int dx = 0; dx < Level::kColumns; ++dx)
      if (Pipe* p = Pipe::GetByDiscreteCoordinate(dx, dy)) {
        if (p->first) return std::pair{dx, dy};
        if (!any) any = std::pair{dx, dy};
      }
  return any;
}

void TileFocus::OnKey(const KeyPress& key) {
  m_cell = Cell();
  Pipe* focused = m_cell ? Pipe::GetByDiscreteCoordinate(m_cell->first, m_cell->second) : nullptr;
  if (!focused) return;
  int stepX = 0, stepY = 0;
  switch (key.key) {
    case Key::Up: stepY = 1; break;
    case Key::Down: stepY = -1; break;
    case Key::Left: stepX = -1; break;
    case Key::Right: stepX = 1; break;
    case Key::Space:
    case Key::Enter: focused->Tap(key.shift); return;
    default: return;
  }
  // From (2, 3), Right tries (3, 3), (4, 3) and (5, 3); if all are empty, m_cell stays (2, 3).
  for (int x = m_cell->first + stepX, y = m_cell->second + stepY;
       x >= 0 && x < Level::kColumns && y >= 0 && y < Level::kRows; x += stepX, y += stepY)
    if (Pipe::GetByDiscreteCoordinate(x, y)) {
      m_cell = {x, y};
      return;
    }
}

std::optional<RectF> TileFocus::FocusRect() const {
  const auto cell = Cell();
  if (!cell) return std::nullopt;
  const Engine& e = Engine::Current();
  const Vec2 centre = e.WorldToScreen(Pipe::DiscreteToContinuous(cell->first, cell->second));
  const float side = Pipe::kCellPitch * e.CanvasPerUnit();
  return RectF{centre.x - side / 2, centre.y - side / 2, side, side};
}

void TileFocus::DumpFields(nlohmann::json& out) const {
  if (m_cell) out["focusCell"] = {m_cell->first, m_cell->second};
}
