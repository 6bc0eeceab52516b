#pragma once
// How much a level asks of the player, measured on the level as the catalogue
// holds it, with its own search (it shares nothing with the game's solver, so
// each can check the other).
//
// The board is 6 columns by 8 rows, row 0 at the bottom. Only a cell's shape
// class counts: empty (code 0 or any code outside 1..6), straight (1, 2) or
// bent (3..6); every tile may be turned, so a straight tile passes water
// across to its opposite side and a bent tile to either side at right angles.
//
// A route: a chain of cells from the source (row 7, column `start`, entered
// through its top side) to the drain (row 0, column `end`, left through its
// bottom side), each next cell the neighbour beyond the side the water leaves
// by, each cell at most once. The water may leave the board only through the
// drain's bottom; the drain is a cell like any other on the way (a chain that
// crosses it sideways goes on, it just cannot come back to finish).
//
// The level's route: the chain the catalogue's own orientations give, traced
// from the source: codes 1 left-right (up-down on the source and drain cells),
// 2 up-down, 3 down-right, 4 up-right, 5 up-left, 6 down-left. A level whose
// orientations do not lead to the drain has no route of its own (routeTiles 0).
//
// A live choice: a bend on the level's route whose other opening (the side at
// right angles to where the water comes in that the route does not take) faces
// a tile off the route, from which the water could go on into a second tile
// off the route: a wrong branch of at least two tiles.
//
// The full search: a depth-first search from the source over every chain as
// defined above, not stopping at the first route. Each search node is one
// partial route (a chain from the source), made when the chain enters a new
// cell; the source alone is the first. searchNodes counts them all.
//
// Difficulty: searchNodes - routeTiles + liveChoices, that is the search done
// beyond walking the level's route, and the decisions on it. A corridor with
// nothing beside it scores 0.
#include <cstdint>

#include "game/levels/CatalogueTables.h"

struct LevelAnalysis {
  static constexpr int kRouteCap = 3;              // routes are counted up to this ("3 or more")
  static constexpr long kNodeBudget = 50'000'000;  // a search past this is cut and flagged

  int routes = 0;  // routes from source to drain, at most kRouteCap
  int liveChoices = 0;
  long searchNodes = 0;
  int routeTiles = 0;      // cells of the level's route, 0 when its orientations break
  uint64_t routeMask = 0;  // bit row * 6 + column for each cell of the level's route
  long difficulty = 0;
  bool searchCut = false;  // the search met kNodeBudget; searchNodes and routes are then lower bounds

  // `nodeBudget` lets a caller that only wants small searches (the generator) cut them sooner.
  static LevelAnalysis Of(const CatalogueEntry& entry, long nodeBudget = kNodeBudget);
};
