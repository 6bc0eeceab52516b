#pragma once
// Where a level's off-path tiles (decoys) go, for a difficulty asked of it.
//
// Tries a number of layouts of the given decoy codes around the level's path
// and keeps the one whose difficulty (LevelAnalysis) is nearest the aim among
// those that leave the path the only route, give a live choice when one is
// asked for, and repeat nothing the guard holds. A layout that is to give a
// live choice starts with a wrong branch of two tiles at a bend of the path;
// the other decoys go beside the path (more search) or away from it (less),
// in a mix drawn afresh for each try.
#include <cstdint>
#include <span>
#include <vector>

#include "game/levels/CatalogueTables.h"
#include "tools/levels/LevelAnalysis.h"
#include "tools/levels/PathSearch.h"
#include "tools/levels/RepeatGuard.h"
#include "tools/levels/Rng.h"

struct DecoyAim {
  long difficulty = 0;
  bool liveChoice = false;
  int tries = 96;
};

class DecoyLayout {
 public:
  static constexpr long kNodeBudget = 20000;  // searches past this are too much for a level and are not kept

  struct Result {
    bool found = false;
    CatalogueEntry entry{};
    LevelAnalysis analysis;
  };

  // `bare` holds the path's codes only; `codes` are the decoys' codes, one a decoy.
  static Result Best(Rng& rng, const CatalogueEntry& bare, const BoardPath& path, std::span<const int32_t> codes,
                     const DecoyAim& aim, const RepeatGuard& guard);
};
