/*
 * Moves the board's focus from tile to tile and passes Space and Enter on to the focused tile.
 * OnKey and FocusRect both call Focused first, which leaves m_cell set whenever it returns a tile,
 * so they read m_cell only after that check.
 */
#include "game/board/TileFocus.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/board/Pipe.h"
#include "game/levels/Level.h"

Pipe* TileFocus::Focused() const {
  if (m_cell)
    if (Pipe* p = Pipe::GetByDiscreteCoordinate(m_cell->first, m_cell->second)) return p;
  // Reached with no cell chosen or no tile at the chosen one. A tile marked first wins; `any`
  // keeps the first one met, from the top row down, as the fallback.
  Pipe* any = nullptr;
  for (int dy = Level::kRows - 1; dy >= 0; --dy)
    for (int dx = 0; dx < Level::kColumns; ++dx)
      if (Pipe* p = Pipe::GetByDiscreteCoordinate(dx, dy)) {
        if (p->first) {
          m_cell = {dx, dy};
          return p;
        }
        if (!any) any = p;
      }
  if (any) m_cell = {any->dx, any->dy};
  return any;
}

void TileFocus::OnKey(const KeyPress& key) {
  Pipe* focused = Focused();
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
  // From (1, 3), Right tries (2, 3), then (3, 3), up to column 5. If no tile lies that way, the
  // focus stays put.
  for (int x = m_cell->first + stepX, y = m_cell->second + stepY;
       x >= 0 && x < Level::kColumns && y >= 0 && y < Level::kRows; x += stepX, y += stepY)
    if (Pipe::GetByDiscreteCoordinate(x, y)) {
      m_cell = {x, y};
      return;
    }
}

std::optional<RectF> TileFocus::FocusRect() const {
  if (!Focused()) return std::nullopt;
  const Engine& e = Engine::Current();
  const Vec2 centre = e.WorldToScreen(Pipe::DiscreteToContinuous(m_cell->first, m_cell->second));
  const float side = Pipe::kCellPitch * e.CanvasPerUnit();
  return RectF{centre.x - side / 2, centre.y - side / 2, side, side};
}

void TileFocus::DumpFields(nlohmann::json& out) const {
  if (m_cell) out["focusCell"] = {m_cell->first, m_cell->second};
}
