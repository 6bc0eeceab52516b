#pragma once
// What the generator has already laid out, so that no new level repeats one:
// no grid twice, and no near repeat in the sense of NearRepeats (the same
// source and drain with shape classes that differ in at most
// NearRepeat::kMostCells cells, or the same route cells, each also mirrored
// left to right).
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/levels/CatalogueTables.h"

class RepeatGuard {
 public:
  // Whether a level of this route (cells bit row * 6 + column) could still be taken.
  bool RouteFree(uint64_t routeMask) const;
  // Whether the whole level could be taken: its grid, its shape classes and its route are all new.
  bool Free(const CatalogueEntry& entry, uint64_t routeMask) const;
  // The fewest cells whose shape class differs between this level and a taken
  // one of the same columns (or of the mirrored columns, mirrored); 48 for none.
  int Nearest(const CatalogueEntry& entry) const;
  // Takes the level (whether or not it was free: the drawn levels are taken as they are).
  void Take(const CatalogueEntry& entry, uint64_t routeMask);

 private:
  struct Classes {
    uint64_t straight = 0;
    uint64_t bent = 0;
  };
  static Classes ClassesOf(const CatalogueEntry& entry);

  std::set<std::array<int32_t, 48>> m_grids;
  std::map<std::pair<int, int>, std::vector<Classes>> m_byColumns;
  std::set<uint64_t> m_routes;  // each route as laid out and mirrored
};
