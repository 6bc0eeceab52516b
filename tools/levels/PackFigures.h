#pragma once
// The figures of one pack's table, measured the way the pack targets state
// them: a tile is a non-empty cell; path tiles are those of the solved path,
// the rest are off-path tiles.
#include <array>
#include <span>
#include <vector>

#include "game/levels/CatalogueTables.h"

struct CountFigure {
  int min = 0;
  int max = 0;
  double mean = 0;
};

struct PackFigures {
  int levels = 0;
  int tracedLevels = 0;  // levels whose solved path reaches the drain
  CountFigure tiles;
  CountFigure path;
  CountFigure offPath;
  double emptySharePercent = 0;
  int upwardLevels = 0;
  double meanTilesFirst100 = 0;
  double meanTilesRest = 0;
  std::array<long, 6> codeCount{};      // codes 1..6 among all tiles
  std::array<long, 6> pathCodeCount{};  // on the path
  std::array<long, 6> offCodeCount{};   // off the path
  std::array<double, 6> codeSharePercent{};
  std::array<double, 6> offCodeSharePercent{};
  std::array<int, 5> startCount{};  // start = 1..5
  std::array<int, 6> endCount{};    // end = 0..5
  int startEqualsEnd = 0;
  std::vector<double> laterBlockMeans;  // mean tiles of levels 101-200, 201-300, ...

  static PackFigures Of(std::span<const CatalogueEntry> table);
};
