/*
 * Scatters a given set of codes around a finished path, attempt after attempt, and keeps the
 * layout whose difficulty comes nearest the aim. An attempt may first lay a wrong branch at a
 * bend, then places the remaining codes by weighted draw. The analysis must find the planned path
 * as the single route, and the repeat guard has the last word. Every attempt may fail, so callers
 * must look at the result's found flag.
 */
#include "tools/levels/DecoyLayout.h"

#include <cstdlib>

namespace {
constexpr int kColumns = BoardPath::kColumns;
constexpr int kRows = BoardPath::kRows;
constexpr int kCells = BoardPath::kCells;

// Sides as steps: left, right, up (row + 1), down.
enum Side { kLeft, kRight, kUp, kDown };
constexpr int kRowStep[4] = {0, 0, 1, -1};
constexpr int kColumnStep[4] = {-1, 1, 0, 0};

// Opposite sides differ in the lowest bit alone (0 and 1, 2 and 3), so the enum's order and the
// step tables must change together.
Side Opposite(Side side) { return static_cast<Side>(side ^ 1); }
bool Across(Side side) { return side == kLeft || side == kRight; }

int Beyond(int cell, Side side) {
  const int row = cell / kColumns + kRowStep[side];
  const int column = cell % kColumns + kColumnStep[side];
  // Row and column are tested apart, since a plain cell - 1 from the first column would land in
  // the row below.
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
  return row * kColumns + column;
}

Side Towards(int cell, int other) {
  if (other == cell - 1) return kLeft;
  if (other == cell + 1) return kRight;
  return other > cell ? kUp : kDown;
}

bool Straight(int32_t code) { return code == 1 || code == 2; }

// A bend of the path, and the empty cell its other opening faces.
struct Opening {
  int cell;
  Side side;  // from the bend into `cell`
};

std::vector<Opening> OpeningsAtBends(const BoardPath& path) {
  std::vector<Opening> openings;
  const uint64_t mask = path.Mask();
  for (int i = 0; i < path.length; ++i) {
    const int cell = path.cells[static_cast<size_t>(i)];
    // The path's ends have no neighbour to look towards: the first cell is entered from above and
    // the last is left downwards.
    const Side in = i == 0 ? kUp : Towards(cell, path.cells[static_cast<size_t>(i - 1)]);
    const Side out = i + 1 == path.length ? kDown : Towards(cell, path.cells[static_cast<size_t>(i + 1)]);
    if (Across(in) == Across(out)) continue;  // straight on
    // A bend entered from the left and left downwards has its other opening upwards, opposite the
    // way out.
    const Side other = Opposite(out);
    const int next = Beyond(cell, other);
    if (next >= 0 && !(mask >> next & 1)) openings.push_back({next, other});
  }
  return openings;
}

int SideNeighbours(int cell, uint64_t mask) {
  int count = 0;
  for (int s = 0; s < 4; ++s) {
    const int next = Beyond(cell, static_cast<Side>(s));
    count += next >= 0 && (mask >> next & 1);
  }
  return count;
}
}  // namespace

DecoyLayout::Result DecoyLayout::Best(Rng& rng, const CatalogueEntry& bare, const BoardPath& path,
                                      std::span<const int32_t> codes, const DecoyAim& aim, const RepeatGuard& guard) {
  const uint64_t pathMask = path.Mask();
  const std::vector<Opening> openings = OpeningsAtBends(path);
  Result best;
  long bestGap = 0;
  for (int attempt = 0; attempt < aim.tries; ++attempt) {
    CatalogueEntry entry = bare;
    uint64_t taken = pathMask;
    std::vector<int32_t> left(codes.begin(), codes.end());
    rng.Shuffle(left);
    auto place = [&](int cell) {
      entry.codes[cell] = left.back();
      left.pop_back();
      taken |= uint64_t{1} << cell;
    };
    if (aim.liveChoice && left.size() >= 2 && !openings.empty()) {
      // The wrong branch: a tile in the opening, and one beyond it where the water would go on.
      const Opening& opening = openings[rng.Below(openings.size())];
      std::vector<int> onward;
      // left.back() is the code that the first place() lays in the opening, so its shape decides
      // where the second tile goes: straight on, or to either side.
      if (Straight(left.back())) {
        onward.push_back(Beyond(opening.cell, opening.side));
      } else {
        const Side a = Across(opening.side) ? kUp : kLeft;
        onward.push_back(Beyond(opening.cell, a));
        onward.push_back(Beyond(opening.cell, Opposite(a)));
      }
      std::vector<int> free;
      for (int cell : onward)
        if (cell >= 0 && !(taken >> cell & 1) && cell != opening.cell) free.push_back(cell);
      if (!free.empty()) {
        place(opening.cell);
        place(free[rng.Below(free.size())]);
      }
    }
    // The rest: beside what is laid already with weight `near`, elsewhere with 100 - near.
    const int near = static_cast<int>(rng.Below(101));
    while (!left.empty()) {
      long weights[kCells] = {};
      long total = 0;
      for (int cell = 0; cell < kCells; ++cell) {
        if (taken >> cell & 1) continue;
        // With near at 80, an empty cell beside a tile weighs 81 and another 21; the added 1 keeps
        // both kinds possible when near is 0 or 100.
        total += weights[cell] = 1 + (SideNeighbours(cell, taken) > 0 ? near : 100 - near);
      }
      // Needs an empty cell for each code left, or total is 0. Taken cells weigh 0 and are passed
      // over: with weights 0, 81, 21 a pick of 90 ends on the third cell.
      long pick = static_cast<long>(rng.Below(static_cast<uint64_t>(total)));
      int cell = 0;
      while (pick >= weights[cell]) pick -= weights[cell++];
      place(cell);
    }
    const LevelAnalysis analysis = LevelAnalysis::Of(entry, kNodeBudget);
    if (analysis.searchCut || analysis.routes != 1 || analysis.routeMask != pathMask) continue;
    if (aim.liveChoice && analysis.liveChoices == 0) continue;
    const long gap = std::labs(analysis.difficulty - aim.difficulty);
    if (best.found && gap >= bestGap) continue;
    // Asked last, so the guard sees just the layouts that would replace the best; a tie in gap
    // keeps the earlier one.
    if (!guard.Free(entry, pathMask)) continue;
    best = {true, entry, analysis};
    bestGap = gap;
    if (gap == 0) break;
  }
  return best;
}
