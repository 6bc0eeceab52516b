#pragma once
// The figures every pack of the catalogue is held to: sizes, extremes, means,
// shares and column counts, with the tolerances that the check allows.
#include <array>
#include <span>
#include <string_view>

#include "game/levels/CatalogueTables.h"

struct CountRange {
  int min;
  int max;
  double mean;
};

struct PackTargets {
  const char* key;
  int levels;
  CountRange tiles;
  CountRange path;
  CountRange offPath;
  double emptySharePercent;
  int upwardLevels;
  double meanTilesFirst100;
  double meanTilesRest;  // levels 101 to the end
  std::array<double, 6> codeSharePercent;  // codes 1..6 among all tiles
  std::array<int, 5> startCount;           // start = 1..5
  std::array<int, 6> endCount;             // end = 0..5
  int startEqualsEnd;

  // The figures of the pack `key` (a row of PackInfo::All()); throws
  // std::runtime_error naming the pack when it has none here.
  static const PackTargets& Of(std::string_view key);
};

// How far a figure may stray from its target.
namespace Tolerance {
constexpr double kMean = 0.1;
constexpr double kEmptySharePoints = 0.3;
constexpr double kCodeSharePoints = 0.5;
constexpr double kSegmentMean = 0.2;           // levels 1-100 and 101-end
constexpr double kOffPathShareTarget = 16.7;   // each code 1..6 among the off-path tiles
constexpr double kOffPathSharePoints = 4.0;
constexpr double kBlockMean = 1.5;             // each later block of 100 against the 101-end mean
constexpr int kBlockSize = 100;
}  // namespace Tolerance
