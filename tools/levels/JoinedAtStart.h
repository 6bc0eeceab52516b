#pragma once
// How often a level would be passed before the player touches it: every tile
// starts at one of four quarter turns drawn uniformly, and the board counts as
// passed when the water walk from the source (along joined tiles, in the
// board's own order of looking left, right, up, down) ends at the drain with
// the drain's bottom open. The walk may run through off-path tiles too.
#include <cstdint>

#include "game/levels/CatalogueTables.h"
#include "tools/levels/Rng.h"

class JoinedAtStart {
 public:
  // Number of boards, out of `trials` random starts, that are joined.
  static long Simulate(const CatalogueEntry& entry, Rng& rng, long trials);

  // The exact probability, summed over every walk the start angles can make.
  // Walks less likely than `floor` are left out; their total is added to `leftOut`.
  static double Exact(const CatalogueEntry& entry, double floor, double* leftOut);
};
