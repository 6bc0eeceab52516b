#pragma once
// The board's keys: the arrows move the focus frame from tile to tile (over
// empty cells to the next tile that way), Space or Enter turns the focused
// tile as a tap does, Shift+Space (or Shift+Enter) as a right click does.
//
// Lifecycle: on the "Board" object. The focus starts on the source's tile
// (or the first tile there is) when the board first takes a key (until then
// the frame is only shown there: looking leaves the board as it was); tiles
// are looked up by cell each time, so a rebuilt board needs nothing.
#include <optional>

#include "engine/Behaviour.h"
#include "engine/KeyboardFocus.h"

class Pipe;

class TileFocus : public Behaviour, public KeyTaker {
 public:
  void OnKey(const KeyPress& key) override;
  std::optional<RectF> FocusRect() const override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  // The focused tile's cell (dx, dy): the one kept, or where the focus starts.
  std::optional<std::pair<int, int>> Cell() const;

  std::optional<std::pair<int, int>> m_cell;  // dx, dy
};
