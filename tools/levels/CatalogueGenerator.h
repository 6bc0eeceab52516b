#pragma once
// Builds the whole catalogue from one seed; the same seed always gives the same
// tables, byte for byte.
//
// Each pack is planned before any level is drawn: first the source and drain
// columns of every level (so the column counts come out exactly), which levels
// step upwards, then each level's path length and number of off-path tiles
// (block by block of 100 levels, so the means hold for the first hundred, for
// the rest and for every later hundred). Then each level gets a path of its
// planned length, chosen among several candidates so that the pack's code
// shares stay on course, and its off-path tiles (decoys) next to the path.
// Last, the decoys' codes are dealt out so that every code's share of the
// pack's tiles is met while each keeps close to a sixth of the decoys. The five
// drawn levels are kept as drawn and counted in every figure.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/levels/CatalogueTables.h"
#include "tools/levels/PackTargets.h"

class CatalogueGenerator {
 public:
  explicit CatalogueGenerator(uint64_t seed) : m_seed(seed) {}

  // One table a pack, in the order of PackInfo::All(); throws
  // std::runtime_error when one cannot be made (or has no figures).
  std::vector<std::vector<CatalogueEntry>> Generate();

  // The C++ text of one table, as included by game/levels/CatalogueTables.cpp.
  static std::string TableSource(const PackTargets& pack, std::span<const CatalogueEntry> entries, uint64_t seed);

  // The C++ text of game/levels/catalogue/version.inc: the catalogue's
  // version and the fingerprint of its tables (game/levels/CatalogueVersion.h).
  static std::string VersionSource(int version, uint64_t fingerprint, uint64_t seed);
  // The file name of a pack's table ("beginner.inc").
  static std::string TableFileName(const PackTargets& pack);

 private:
  uint64_t m_seed;
};
