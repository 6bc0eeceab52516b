#pragma once
// Slow, plain ways to find the fewest moves, to check FewestMoves::Count by:
// trying every orientation of every tile under the water's real walk (small
// boards only), and listing every route of tiles from source to drain with no
// bound to cut it short.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/rules/FewestMoves.h"
#include "game/rules/TileRules.h"

namespace MovesCheck {

using TileRules::kCells;

// A board by quarter turns: each tile's shape and its turn, 0 to 3.
struct TurnBoard {
  std::array<TileRules::Shape, kCells> shape{};
  std::array<int, kCells> turn{};
  int source = 0;
  int drain = 0;

  int SourceCell() const { return (TileRules::kRows - 1) * TileRules::kColumns + source; }
  bool Has(int cell) const { return shape[static_cast<size_t>(cell)] != TileRules::Shape::None; }
  int Open(int cell) const {
    return TileRules::OpenSidesAtTurn(shape[static_cast<size_t>(cell)], turn[static_cast<size_t>(cell)]);
  }

  FewestMoves::Board Sides() const {
    FewestMoves::Board b;
    b.shape = shape;
    for (int c = 0; c < kCells; ++c)
      if (Has(c)) b.open[static_cast<size_t>(c)] = Open(c);
    b.source = source;
    b.drain = drain;
    return b;
  }
};

// TileRules' view of a TurnBoard, as the board's tiles answer it.
struct WalkView {
  const TurnBoard& b;
  bool HasTile(int cell) const { return b.Has(cell); }
  int Open(int cell) const { return b.Open(cell); }
  bool IsSource(int cell) const { return cell == b.SourceCell(); }
  bool IsDrain(int cell) const { return cell == b.drain; }
};

// Whether the water reaches the drain, decided as the party decides it: the
// source's top open, and the walk's last tile the drain with its bottom open.
inline bool Passes(const TurnBoard& b) {
  if (!b.Has(b.SourceCell()) || !b.Has(b.drain) || !(b.Open(b.SourceCell()) & TileRules::kUp)) return false;
  WalkView view{b};
  const int end = TileRules::LastReached(view, b.SourceCell());
  return end == b.drain && (b.Open(end) & TileRules::kDown);
}

// Every orientation of every tile, the real walk on each: the fewest tiles
// turned away from `start` among those that pass, or -1.
inline int EveryOrientation(const TurnBoard& start) {
  std::vector<int> tiles;
  for (int c = 0; c < kCells; ++c)
    if (start.Has(c)) tiles.push_back(c);
  TurnBoard b = start;
  int best = -1;
  std::function<void(size_t, int)> go = [&](size_t i, int changed) {
    if (best >= 0 && changed >= best) return;
    if (i == tiles.size()) {
      if (Passes(b)) best = changed;
      return;
    }
    const size_t cell = static_cast<size_t>(tiles[i]);
    for (int turn = 0; turn < 4; ++turn) {
      b.turn[cell] = (start.turn[cell] + turn) % 4;
      go(i + 1, changed + (turn != 0));
    }
    b.turn[cell] = start.turn[cell];
  };
  go(0, 0);
  return best;
}

// Every route of tiles from the source's top to the drain's bottom, each
// cell at most once, the shapes obeyed, no bound: the cheapest, or -1.
inline int EveryRoute(const FewestMoves::Board& b) {
  using namespace TileRules;
  const int source = (kRows - 1) * kColumns + b.source;
  int best = -1;
  std::function<void(int, int, int, uint64_t)> go = [&](int cell, int in, int paid, uint64_t crossed) {
    const Shape shape = b.shape[static_cast<size_t>(cell)];
    if (shape == Shape::None || (crossed >> cell & 1)) return;
    crossed |= uint64_t{1} << cell;
    for (int out : {kLeft, kRight, kUp, kDown}) {
      if (out == in || (shape == Shape::Line) != (Opposite(in) == out)) continue;
      const int cost = paid + (b.open[static_cast<size_t>(cell)] == (in | out) ? 0 : 1);
      if (cell == b.drain && out == kDown) {
        if (best < 0 || cost < best) best = cost;
        continue;
      }
      const int next = Toward(cell, out);
      if (next >= 0) go(next, Opposite(out), cost, crossed);
    }
  };
  go(source, kUp, 0, 0);
  return best;
}

}  // namespace MovesCheck
