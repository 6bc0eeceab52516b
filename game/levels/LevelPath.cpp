/*
 * Walks the solved pipe cell by cell from the source and records how far it gets and why it stops.
 * The Level overload flattens the grid row by row and leaves the walking to the span overload.
 * Each pass checks that the cell opens towards the side it was entered by, then leaves through its
 * other opening.
 */
#include "game/levels/LevelPath.h"

namespace {
constexpr int kCells = Level::kRows * Level::kColumns;
// Indices computed with Level's sizes are passed to TileRules::Toward, so the two boards must
// agree.
static_assert(Level::kRows == TileRules::kRows && Level::kColumns == TileRules::kColumns);
}  // namespace

LevelPath LevelPath::Trace(const Level& level) {
  int32_t codes[kCells];
  for (int row = 0; row < Level::kRows; ++row)
    for (int column = 0; column < Level::kColumns; ++column) codes[row * Level::kColumns + column] = level.grid[row][column];
  return Trace(level.start, level.end, codes);
}

LevelPath LevelPath::Trace(int32_t start, int32_t end, std::span<const int32_t, kCells> codes) {
  LevelPath path;
  // Checked before any index is formed from `start`.
  if (start < 0 || start >= Level::kColumns || end < 0 || end >= Level::kColumns) {
    path.outcome = Outcome::BadColumns;
    return path;
  }
  int row = Level::kRows - 1;
  int column = start;
  int enteredBy = kUp;
  while (path.length < kCells) {
    const int index = row * Level::kColumns + column;
    const bool isSource = row == Level::kRows - 1 && column == start;
    const bool isDrain = row == 0 && column == end;
    const int sides = SolvedSides(codes[index], isSource || isDrain);
    if ((sides & enteredBy) == 0) {
      path.outcome = path.length == 0 ? Outcome::SourceClosed : Outcome::Broken;
      return path;
    }
    path.cells[path.length++] = Cell{row, column};

    const int exit = sides & ~enteredBy;
    // Must come before the step below, where going down from row 0 would count as leaving the
    // board.
    if (isDrain && exit == kDown) {
      path.outcome = Outcome::Reached;
      return path;
    }
    const int next = TileRules::Toward(index, exit);
    if (next < 0) {
      path.outcome = Outcome::LeavesBoard;
      return path;
    }
    if (exit == kUp) ++path.upwardSteps;
    // Undoes the row-major index: 44 is row 7, column 2.
    row = next / Level::kColumns;
    column = next % Level::kColumns;
    // A cell left through its right side is entered through the next one's left.
    enteredBy = TileRules::Opposite(exit);
  }
  path.outcome = Outcome::Broken;  // not reachable with two openings per tile
  return path;
}

const char* LevelPath::Reason() const {
  switch (outcome) {
    case Outcome::Reached: return "";
    case Outcome::BadColumns: return "start or end column outside the board";
    case Outcome::SourceClosed: return "the source cell does not open upwards";
    case Outcome::LeavesBoard: return "the path leaves the board before the drain";
    case Outcome::Broken: return "the path breaks: the next cell is empty or does not join back";
  }
  return "";
}
