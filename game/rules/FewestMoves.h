#pragma once
// The fewest moves that let the water reach the drain from a board's present
// orientations. A move turns one tile to any orientation (a drag can), so
// this is the fewest tiles that must change: the least, over every route of
// tiles from the source's top to the drain's bottom that the shapes allow, of
// the route's tiles whose open sides are not yet the ones the route needs.
// Tiles off the route never matter: the water's walk reads only the tiles it
// crosses and the one it steps into.
//
// Held tiles (a hint's) may not turn: a route crosses one only as it lies.
//
// Exact: a depth-first search over the routes (each cell at most once, as
// the water crosses it), cut by a bound that forgets the once-only rule and
// so never overestimates what is left. Pure, with no engine, no state.
#include <array>
#include <vector>

#include "game/rules/TileRules.h"

namespace FewestMoves {

// What the count reads of a board: each cell's shape (None for no tile), its
// open sides now and whether it is held where it lies, and the columns of the
// source (top row) and drain (bottom row).
struct Board {
  std::array<TileRules::Shape, TileRules::kCells> shape{};
  std::array<int, TileRules::kCells> open{};
  std::array<bool, TileRules::kCells> held{};
  int source = 0;
  int drain = 0;
};

// One tile of a route and the two sides the route needs it to open.
struct Step {
  int cell = 0;
  int sides = 0;
};

// A cheapest route: its tiles from the source's down to the drain's, and
// the moves it costs (the steps whose tile does not open its sides yet);
// -1 and no steps when there is none.
struct Route {
  int moves = -1;
  std::vector<Step> steps;
};

// The fewest moves, or -1 when no route of the board's shapes reaches the
// drain (a board with no tile at its source or drain among them).
int Count(const Board& board);

// A route that costs Count(board) moves (the first such the search meets).
Route Cheapest(const Board& board);

}  // namespace FewestMoves
