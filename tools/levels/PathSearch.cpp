/*
 * Finds paths of an exact length from a source column in the top row to a drain column in row 0,
 * and turns them into tile codes. Paths that never step up are drawn from a table of counts, built
 * once, which tells beforehand whether a request can be met. Paths with upward steps come from a
 * randomised depth-first search with pruning and a node budget. Both fill a BoardPath, whose cells
 * run from source to drain.
 */
#include "tools/levels/PathSearch.h"

#include <bit>
#include <cstdlib>
#include <vector>

#include "game/rules/TileRules.h"

namespace {
constexpr int kColumns = BoardPath::kColumns;
constexpr int kRows = BoardPath::kRows;
// A path can run sideways through at most 5 further cells in each of 8 rows, so 40 in all; with
// one entry cell a row that makes the full 48.
constexpr int kMaxSideways = kRows * (kColumns - 1);

// Directions as indices; 1 << direction is the side's bit in TileRules.
constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3;
static_assert(1 << kLeft == TileRules::kLeft && 1 << kRight == TileRules::kRight && 1 << kUp == TileRules::kUp &&
              1 << kDown == TileRules::kDown);

int Row(int cell) { return cell / kColumns; }
int Column(int cell) { return cell % kColumns; }

// --- Downward paths -------------------------------------------------------

// Ways[end][row][entry column][sideways cells still to run][bend rows still to make]:
// the number of ways to finish a downward path from `row` (entered from above
// at that column) to the drain column `end`.
struct DownwardCounts {
  uint64_t ways[kColumns][kRows][kColumns][kMaxSideways + 1][kRows + 1] = {};

  DownwardCounts() {
    for (int end = 0; end < kColumns; ++end) {
      // In row 0 the only choice is to run straight to the drain: from column 2 to end 5 there is
      // one way, with 3 sideways cells and 1 bend row.
      for (int a = 0; a < kColumns; ++a) ways[end][0][a][std::abs(end - a)][end != a ? 1 : 0] = 1;
      for (int row = 1; row < kRows; ++row)
        for (int a = 0; a < kColumns; ++a)
          for (int b = 0; b < kColumns; ++b) {
            // A row counts as one bend row however far it runs. From row 1 at column 2 to end 2,
            // with 2 sideways cells and 2 bend rows, the sum is 2: out to column 1 or 3, then
            // back.
            const int run = std::abs(b - a), bend = b != a ? 1 : 0;
            for (int h = run; h <= kMaxSideways; ++h)
              for (int m = bend; m <= kRows; ++m) ways[end][row][a][h][m] += ways[end][row - 1][b][h - run][m - bend];
          }
    }
  }

  static const DownwardCounts& Get() {
    // The table takes about 850 KB, so it lives on the heap; it is kept until the program ends.
    static const DownwardCounts* counts = new DownwardCounts();
    return *counts;
  }
};

// --- Search with upward steps ------------------------------------------------

constexpr uint64_t kBoard = (uint64_t{1} << BoardPath::kCells) - 1;

constexpr uint64_t ColumnMask(int column) {
  uint64_t mask = 0;
  for (int row = 0; row < kRows; ++row) mask |= uint64_t{1} << (row * kColumns + column);
  return mask;
}
// Shifting by one would carry column 5 into column 0 of the next row (cell 5 to cell 6) and back
// again. These masks drop such wrapped bits.
constexpr uint64_t kNotColumn0 = kBoard & ~ColumnMask(0);
constexpr uint64_t kNotColumn5 = kBoard & ~ColumnMask(kColumns - 1);

uint64_t Neighbours(uint64_t cells) {
  return (((cells << 1) & kNotColumn0) | ((cells >> 1) & kNotColumn5) | (cells << kColumns) | (cells >> kColumns)) &
         kBoard;
}

int Step(int cell, int direction) {
  const int row = Row(cell), column = Column(cell);
  switch (direction) {
    case kLeft: return column > 0 ? cell - 1 : -1;
    case kRight: return column < kColumns - 1 ? cell + 1 : -1;
    case kUp: return row < kRows - 1 ? cell + kColumns : -1;
    default: return row > 0 ? cell - kColumns : -1;
  }
}

// Good for one Run: the budget and the path are not reset afterwards.
class UpwardSearch {
 public:
  UpwardSearch(Rng* rng, int start, int end, int length, const PathSearch::Options& options)
      : m_rng(rng), m_drain(end), m_length(length), m_options(options), m_budget(options.nodeBudget) {
    m_source = (kRows - 1) * kColumns + start;
  }

  // Leaves out untouched on failure, which means either that no path fits or that the budget ran
  // out.
  bool Run(BoardPath& out) {
    if (!Visit(m_source, kDown)) return false;
    out.length = m_length;
    out.upwardSteps = m_up;
    for (int i = 0; i < m_length; ++i) out.cells[i] = static_cast<uint8_t>(m_path[i]);
    return true;
  }

 private:
  // A failed visit takes its cell back off the path and the mask; a successful one leaves
  // everything in place for Run to copy.
  bool Visit(int cell, int heading) {
    m_path[m_len++] = cell;
    m_visited |= uint64_t{1} << cell;
    if (Continue(cell, heading)) return true;
    m_visited &= ~(uint64_t{1} << cell);
    --m_len;
    return false;
  }

  bool Continue(int cell, int heading) {
    if (m_len == m_length) return cell == m_drain && m_up >= m_options.minUpward;
    // The drain may only be the last cell, so meeting it early is a dead end.
    if (cell == m_drain || --m_budget < 0) return false;
    const int movesLeft = m_length - m_len;
    const int stillUp = m_up < m_options.minUpward ? m_options.minUpward - m_up : 0;
    // Every upward step still owed costs a second move to come back down. From row 3, column 1,
    // with the drain in column 4 and one step owed, at least 3 + 3 + 2 = 8 moves are needed.
    if (Row(cell) + std::abs(Column(cell) - m_drain) + 2 * stillUp > movesLeft) return false;
    // The rest of the path lies in the free region around the drain.
    const uint64_t free = kBoard & ~m_visited;
    uint64_t region = uint64_t{1} << m_drain;
    for (;;) {
      const uint64_t grown = (region | Neighbours(region)) & free;
      if (grown == region) break;
      region = grown;
    }
    // Each remaining move takes a new cell, so a region smaller than movesLeft cannot hold the
    // rest, and the path must be able to step into it.
    if (std::popcount(region) < movesLeft || (Neighbours(uint64_t{1} << cell) & region) == 0) return false;

    int order[4] = {kLeft, kRight, kUp, kDown};
    for (int i = 3; i > 0; --i) std::swap(order[i], order[m_rng->Below(static_cast<uint64_t>(i + 1))]);
    // Moving the current heading to the front favours straight runs; the other directions remain
    // as fallbacks, so no path is ruled out.
    if (m_rng->Chance(static_cast<uint64_t>(m_options.straightPercent), 100))
      for (int i = 0; i < 4; ++i)
        if (order[i] == heading) std::swap(order[0], order[i]);
    for (int direction : order) {
      const int next = Step(cell, direction);
      if (next < 0 || (region >> next & 1) == 0) continue;
      if (direction == kUp && m_up == m_options.maxUpward) continue;
      if (direction == kUp) ++m_up;
      if (Visit(next, direction)) return true;
      if (direction == kUp) --m_up;
      // Once the budget is spent the whole search unwinds without trying further directions.
      if (m_budget < 0) return false;
    }
    return false;
  }

  Rng* m_rng;
  int m_source = 0;
  int m_drain;
  int m_length;
  PathSearch::Options m_options;
  long m_budget;
  uint64_t m_visited = 0;
  int m_path[BoardPath::kCells] = {};
  int m_len = 0;
  int m_up = 0;
};
}  // namespace

// Writes the path's cells only; the other entries keep what the caller put there. Successive cells
// must be neighbours, since the side is read from the difference of their indices.
void BoardPath::WriteCodes(int32_t* codes) const {
  for (int i = 0; i < length; ++i) {
    const int cell = cells[i];
    // Sides towards the previous and the next cell; the source opens up, the drain down.
    auto sideTowards = [cell](int other) {
      if (other == cell - 1) return kLeft;
      if (other == cell + 1) return kRight;
      return other > cell ? kUp : kDown;
    };
    const int in = i == 0 ? kUp : sideTowards(cells[i - 1]);
    const int out = i + 1 == length ? kDown : sideTowards(cells[i + 1]);
    // Direction d is TileRules' side bit 1 << d.
    const int sides = (1 << in) | (1 << out);
    codes[cell] = TileRules::CodeFor(sides, i == 0 || i + 1 == length);
  }
}

std::array<int, 6> BoardPath::CodeCounts() const {
  int32_t codes[kCells] = {};
  WriteCodes(codes);
  std::array<int, 6> counts{};
  for (int i = 0; i < length; ++i) ++counts[codes[cells[i]] - 1];
  return counts;
}

uint64_t BoardPath::Mask() const {
  uint64_t mask = 0;
  for (int i = 0; i < length; ++i) mask |= uint64_t{1} << cells[i];
  return mask;
}

// Any downward path enters all 8 rows, so the sideways cells are length - 8: a length of 18 leaves
// 10. Use fewest and most only when this returns true.
bool PathSearch::BendRowRange(int start, int end, int length, int& fewest, int& most) {
  const int sideways = length - kRows;
  if (sideways < 0 || sideways > kMaxSideways) return false;
  const DownwardCounts& counts = DownwardCounts::Get();
  fewest = kRows + 1;
  most = -1;
  for (int m = 0; m <= kRows; ++m)
    if (counts.ways[end][kRows - 1][start][sideways][m] > 0) {
      fewest = std::min(fewest, m);
      most = m;
    }
  return most >= 0;
}

// Picks each row's exit column in proportion to the number of ways to finish from there, so paths
// are not skewed towards columns with few continuations and the walk never needs to back up.
bool PathSearch::Downward(Rng& rng, int start, int end, int length, int bendRows, BoardPath& out) {
  const int sideways = length - kRows;
  if (sideways < 0 || sideways > kMaxSideways || bendRows < 0 || bendRows > kRows) return false;
  const DownwardCounts& counts = DownwardCounts::Get();
  // A non-zero count here also keeps total above zero in every later row, as each pick leads to a
  // state that can be finished.
  if (counts.ways[end][kRows - 1][start][sideways][bendRows] == 0) return false;
  out = BoardPath{};
  int a = start, h = sideways, m = bendRows;
  for (int row = kRows - 1; row >= 0; --row) {
    int b = end;
    if (row > 0) {
      uint64_t weights[kColumns] = {};
      uint64_t total = 0;
      for (int c = 0; c < kColumns; ++c) {
        const int run = std::abs(c - a), bend = c != a ? 1 : 0;
        if (run <= h && bend <= m) weights[c] = counts.ways[end][row - 1][c][h - run][m - bend];
        total += weights[c];
      }
      uint64_t pick = rng.Below(total);
      // Zero weights are stepped over: with weights 0, 3, 0, 1 a pick of 3 ends at column 3.
      for (b = 0; pick >= weights[b]; ++b) pick -= weights[b];
    }
    const int direction = b > a ? 1 : -1;
    for (int c = a;; c += direction) {
      out.cells[out.length++] = static_cast<uint8_t>(row * kColumns + c);
      if (c == b) break;
    }
    h -= std::abs(b - a);
    m -= b != a ? 1 : 0;
    a = b;
  }
  return true;
}

bool PathSearch::WithUpward(Rng& rng, int start, int end, int length, const Options& options, BoardPath& out) {
  UpwardSearch search(&rng, start, end, length, options);
  return search.Run(out);
}

// The fixed seed makes the answer repeatable, and a limit of 48 upward steps never binds. True is
// proof; false can also mean that five million nodes were not enough.
bool PathSearch::UpwardExists(int start, int end, int length) {
  Rng rng(0);
  Options options;
  options.maxUpward = BoardPath::kCells;
  options.nodeBudget = 5000000;
  BoardPath path;
  return WithUpward(rng, start, end, length, options, path);
}
