/*
 * Condenses the level tables into one number by feeding each table's hash in as the seed of the
 * next, so the order of the tables counts as well as their bytes.
 */
#include "game/levels/CatalogueVersion.h"

#include "engine/Hash64.h"
#include "game/levels/PackInfo.h"

uint64_t CatalogueFingerprint(const std::vector<std::span<const CatalogueEntry>>& tables) {
  uint64_t hash = 0;
  for (const auto& table : tables) hash = Hash64(table.data(), table.size_bytes(), hash);
  return hash;
}

uint64_t CatalogueFingerprint() {
  std::vector<std::span<const CatalogueEntry>> tables;
  for (const PackInfo& pack : PackInfo::All()) tables.push_back(pack.table);
  return CatalogueFingerprint(tables);
}
