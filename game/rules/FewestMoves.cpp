#include "game/rules/FewestMoves.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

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

  Route Run() {
    Route route;
    if (!Playable(m_sourceCell) || !Playable(m_drainCell)) return route;
    const int bound = m_left[m_sourceCell][SideIndex(kUp)];
    if (bound >= kNone) return route;
    m_best = kNone;
    Walk(m_sourceCell, kUp, 0, 0);
    if (m_best >= kNone) return route;
    route.moves = m_best;
    route.steps = m_bestSteps;
    return route;
  }

 private:
  bool Playable(int cell) const { return m_board.shape[cell] != TileRules::Shape::None; }

  // What laying the tile at `cell` open on `in` and `out` costs: 0 when it
  // already is, 1 when a turn makes it so, kNone when its shape cannot or
  // it is held otherwise.
  int Cost(int cell, int in, int out) const {
    const TileRules::Shape shape = m_board.shape[cell];
    if (shape == TileRules::Shape::None || in == out) return kNone;
    if ((shape == TileRules::Shape::Line) != Opposed(in, out)) return kNone;
    if (m_board.open[cell] == (in | out)) return 0;
    return m_board.held[cell] ? kNone : 1;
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

  // The route so far ends at `cell`, entered through `in`; m_steps holds
  // the tiles before it, each with the sides the route gave it.
  void Walk(int cell, int in, int paid, uint64_t crossed) {
    if (paid + m_left[cell][SideIndex(in)] >= m_best) return;
    crossed |= uint64_t{1} << cell;
    struct Next {
      int out, next, cost;
    };
    std::array<Next, 3> steps{};
    int count = 0;
    for (int out : kSides) {
      const int cost = Cost(cell, in, out);
      if (cost >= kNone) continue;
      if (cell == m_drainCell && out == kDown) {
        if (paid + cost < m_best) {
          m_best = paid + cost;
          m_bestSteps = m_steps;
          m_bestSteps.push_back({cell, in | out});
        }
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
      const Next& s = steps[static_cast<size_t>(i)];
      m_steps.push_back({cell, in | s.out});
      Walk(s.next, TileRules::Opposite(s.out), paid + Cost(cell, in, s.out), crossed);
      m_steps.pop_back();
    }
  }

  const Board& m_board;
  const int m_sourceCell;
  const int m_drainCell;
  std::array<std::array<int, 4>, kCells> m_left{};
  int m_best = kNone;
  std::vector<Step> m_steps;
  std::vector<Step> m_bestSteps;
};
}  // namespace

Route Cheapest(const Board& board) {
  if (board.source < 0 || board.source >= TileRules::kColumns || board.drain < 0 ||
      board.drain >= TileRules::kColumns)
    return {};
  return Search(board).Run();
}

int Count(const Board& board) { return Cheapest(board).moves; }

}  // namespace FewestMoves
