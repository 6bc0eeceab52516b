#pragma once
// Pairs of levels that nearly repeat each other, anywhere in the catalogue:
// the same source and drain columns with shape classes (empty, straight,
// bent) that differ in at most kMostCells of the 48 cells, or the same cells
// on their routes; each also with one level mirrored left to right (column c
// to 5 - c, the source and drain columns with it). A pair is listed once,
// with the first test it meets (cells before route, as is before mirrored).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/levels/CatalogueTables.h"

struct NearRepeat {
  static constexpr int kMostCells = 8;

  size_t first;  // indices into the levels given, first < second
  size_t second;
  bool sameRoute;  // false: by the shape classes
  bool mirrored;
  int differentCells;  // shape classes that differ (as compared, mirrored or not)
};

class NearRepeats {
 public:
  struct Level {
    const CatalogueEntry* entry;
    uint64_t routeMask;  // LevelAnalysis::routeMask; 0 leaves the level out of the route test
  };

  // Compares levels only within buckets of the same columns, so 3500 levels take well under a second.
  static std::vector<NearRepeat> Find(std::span<const Level> levels);

  // A mask of cells (bit row * 6 + column) mirrored left to right.
  static uint64_t Mirror(uint64_t mask);
};
