#pragma once
// The solved path of a level: follow each cell code's solved orientation from
// the source (entered from above, row 7) to the drain (left downwards, row 0).
// The game's board never reads orientations (tiles start at random turns);
// this is for checking levels, drawing hints and the catalogue tool.
//
// A trace cannot loop: every tile opens on exactly two sides, so coming back
// into a crossed cell would need a third opening.
#include <array>
#include <cstdint>
#include <span>

#include "game/levels/Level.h"
#include "game/rules/TileRules.h"

class LevelPath {
 public:
  // Open sides as bits, as the tile rules write them.
  static constexpr int kLeft = TileRules::kLeft;
  static constexpr int kRight = TileRules::kRight;
  static constexpr int kUp = TileRules::kUp;
  static constexpr int kDown = TileRules::kDown;

  struct Cell {
    int row;
    int column;
  };

  // Why a trace stopped. Reached is the only success.
  enum class Outcome {
    Reached,
    BadColumns,     // start or end outside the board
    SourceClosed,   // the source cell has no open top (empty, or a code that does not join UP)
    LeavesBoard,    // an opening leads off the board (not the drain's bottom)
    Broken,         // the next cell is empty or does not face back
  };

  // The two sides a code joins in the solved layout (TileRules::SolvedSides).
  static int SolvedSides(int32_t code, bool onEnd) { return TileRules::SolvedSides(code, onEnd); }

  // Traces a row-major grid of Level::kRows x Level::kColumns codes, row 0 first.
  static LevelPath Trace(int32_t start, int32_t end, std::span<const int32_t, Level::kRows * Level::kColumns> codes);
  static LevelPath Trace(const Level& level);

  Outcome outcome = Outcome::Broken;
  // The cells crossed, source first; on failure, up to the last good cell.
  std::array<Cell, Level::kRows * Level::kColumns> cells{};
  int length = 0;
  // Moves from a row to the row above.
  int upwardSteps = 0;

  bool Reached() const { return outcome == Outcome::Reached; }
  std::span<const Cell> Cells() const { return {cells.data(), static_cast<size_t>(length)}; }
  // A short English reason for a failed trace ("" when reached).
  const char* Reason() const;
};
