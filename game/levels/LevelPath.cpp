#include "game/levels/LevelPath.h"

namespace {
constexpr int kCells = Level::kRows * Level::kColumns;

int Opposite(int side) {
  switch (side) {
    case LevelPath::kLeft: return LevelPath::kRight;
    case LevelPath::kRight: return LevelPath::kLeft;
    case LevelPath::kUp: return LevelPath::kDown;
    default: return LevelPath::kUp;
  }
}
}  // namespace

int LevelPath::SolvedSides(int32_t code, bool onEnd) {
  switch (code) {
    case 1: return onEnd ? (kUp | kDown) : (kLeft | kRight);
    case 2: return kUp | kDown;
    case 3: return kDown | kRight;
    case 4: return kUp | kRight;
    case 5: return kUp | kLeft;
    case 6: return kDown | kLeft;
    default: return 0;
  }
}

LevelPath LevelPath::Trace(const Level& level) {
  int32_t codes[kCells];
  for (int row = 0; row < Level::kRows; ++row)
    for (int column = 0; column < Level::kColumns; ++column) codes[row * Level::kColumns + column] = level.grid[row][column];
  return Trace(level.start, level.end, codes);
}

LevelPath LevelPath::Trace(int32_t start, int32_t end, std::span<const int32_t, kCells> codes) {
  LevelPath path;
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
    if (isDrain && exit == kDown) {
      path.outcome = Outcome::Reached;
      return path;
    }
    int nextRow = row;
    int nextColumn = column;
    if (exit == kLeft) --nextColumn;
    if (exit == kRight) ++nextColumn;
    if (exit == kUp) ++nextRow;
    if (exit == kDown) --nextRow;
    if (nextRow < 0 || nextRow >= Level::kRows || nextColumn < 0 || nextColumn >= Level::kColumns) {
      path.outcome = Outcome::LeavesBoard;
      return path;
    }
    if (exit == kUp) ++path.upwardSteps;
    row = nextRow;
    column = nextColumn;
    enteredBy = Opposite(exit);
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
