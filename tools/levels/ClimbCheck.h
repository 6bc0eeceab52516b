#pragma once
// The checks of how the levels play, behind `aqueduct-levels verify` with the
// pack figures: one route in every level (but hard 1, drawn with two), a live
// choice in every level past beginner's first 50 that has the tiles for a
// wrong branch (two off the path) and in all of medium's but one (the drawn
// levels are kept as drawn and count only in the figures), difficulty
// that rises with the level id (within the pack and, where the first hundred
// is a block of its own, within each block; each hundred's median at least the
// one before and the last above the first; the packs' medians rising in pack
// order), tile and path counts flat by the hundred, and no near repeats
// anywhere. Each fault is one line naming the pack, the level or the figure.
#include <span>
#include <string>
#include <vector>

#include "tools/levels/CatalogueCheck.h"

class ClimbCheck {
 public:
  static constexpr double kLeastTrend = 0.6;
  static constexpr double kHundredMean = 0.3;  // each later hundred's tile and path means against levels 101-end
  static constexpr int kEarlyLevels = 50;      // beginner levels that need no live choice

  static std::vector<std::string> Run(std::span<const CatalogueCheck::Table> tables);
};
