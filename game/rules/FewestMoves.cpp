#include "game/rules/FewestMoves.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <limits>

namespace FewestMoves {

namespace {
using TileRules::kCells;
using TileRules::kDown;
using TileRules::kLeft;
using TileRules::kRight;
using TileRules::kUp;

constexpr int kNone = std::numeric_limits<int>::max() / 4;
constexpr std::array<int, 4> kSides = {kLeft, kRight, kUp, kDown};

int SideIndex(int side) {
  switch (side) {
    case kLeft: return 0;
    case kRight: return 1;
    case kUp: return 2;
    default: return 3;
  }
}

bool Opposed(int a, int b) { return TileRules::Opposite(a) == b; }

class Search {
 public:
  explicit Search(const Board& board)
      : m_board(board),
        m_sourceCell((TileRules::kRows - 1) * TileRules::kColumns + board.source),
        m_drainCell(board.drain) {
    Bound();
  }

  int Run() {
    if (!Playable(m_sourceCell) || !Playable(m_drainCell)) return -1;
    const int bound = m_left[m_sourceCell][SideIndex(kUp)];
    if (bound >= kNone) return -1;
    m_best = kNone;
    Walk(m_sourceCell, kUp, 0, 0);
    return m_best >= kNone ? -1 : m_best;
  }

 private:
  bool Playable(int cell) const { return m_board.shape[cell] != TileRules::Shape::None; }

  // What laying the tile at `cell` open on `in` and `out` costs: 0 when it
  // already is, 1 when a turn makes it so, kNone when its shape cannot.
  int Cost(int cell, int in, int out) const {
    const TileRules::Shape shape = m_board.shape[cell];
    if (shape == TileRules::Shape::None || in == out) return kNone;
    if ((shape == TileRules::Shape::Line) != Opposed(in, out)) return kNone;
    return m_board.open[cell] == (in | out) ? 0 : 1;
  }

  // The cell the water enters leaving `cell` through `out`, or -1 where it
  // leaves the board (the drain's bottom is handled by the caller).
  static int Beyond(int cell, int out) { return TileRules::Toward(cell, out); }

  // m_left[cell][entry]: the least still to pay from `cell` entered through
  // side `entry`, cells allowed twice. Relaxed until nothing changes.
  void Bound() {
    for (auto& row : m_left) row.fill(kNone);
    for (bool changed = true; changed;) {
      changed = false;
      for (int cell = 0; cell < kCells; ++cell) {
        if (!Playable(cell)) continue;
        for (int in : kSides) {
          int least = m_left[cell][SideIndex(in)];
          for (int out : kSides) {
            const int cost = Cost(cell, in, out);
            if (cost >= kNone) continue;
            int rest;
            if (cell == m_drainCell && out == kDown) {
              rest = 0;
            } else {
              const int next = Beyond(cell, out);
              rest = next < 0 ? kNone : m_left[next][SideIndex(TileRules::Opposite(out))];
            }
            if (rest < kNone) least = std::min(least, cost + rest);
          }
          if (least < m_left[cell][SideIndex(in)]) {
            m_left[cell][SideIndex(in)] = least;
            changed = true;
          }
        }
      }
    }
  }

  void Walk(int cell, int in, int paid, uint64_t crossed) {
    if (paid + m_left[cell][SideIndex(in)] >= m_best) return;
    crossed |= uint64_t{1} << cell;
    struct Step {
      int out, next, cost;
    };
    std::array<Step, 3> steps{};
    int count = 0;
    for (int out : kSides) {
      const int cost = Cost(cell, in, out);
      if (cost >= kNone) continue;
      if (cell == m_drainCell && out == kDown) {
        m_best = std::min(m_best, paid + cost);
        continue;
      }
      const int next = Beyond(cell, out);
      if (next < 0 || !Playable(next) || (crossed >> next & 1)) continue;
      const int rest = m_left[next][SideIndex(TileRules::Opposite(out))];
      if (rest >= kNone) continue;
      steps[static_cast<size_t>(count++)] = {out, next, cost + rest};
    }
    // The most promising first, so the bound soon has a route to cut by.
    for (int i = 1; i < count; ++i)
      for (int j = i; j > 0 && steps[static_cast<size_t>(j)].cost < steps[static_cast<size_t>(j - 1)].cost; --j)
        std::swap(steps[static_cast<size_t>(j)], steps[static_cast<size_t>(j - 1)]);
    for (int i = 0; i < count; ++i) {
      const Step& s = steps[static_cast<size_t>(i)];
      Walk(s.next, TileRules::Opposite(s.out), paid + Cost(cell, in, s.out), crossed);
    }
  }

  const Board& m_board;
  const int m_sourceCell;
  const int m_drainCell;
  std::array<std::array<int, 4>, kCells> m_left{};
  int m_best = kNone;
};
}  // namespace

int Count(const Board& board) {
  if (board.source < 0 || board.source >= TileRules::kColumns || board.drain < 0 ||
      board.drain >= TileRules::kColumns)
    return -1;
  return Search(board).Run();
}

}  // namespace FewestMoves
