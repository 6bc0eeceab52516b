#pragma once
// The version of the level catalogue built in, kept beside its tables in
// game/levels/catalogue/version.inc. A level's records (its fewest moves and
// hints, a perfect pass) belong to the catalogue that gave the level: the
// store keeps this number under kCatalogueVersionKey, and a store or a
// progress file of another version keeps its levels passed but not those
// records. `aqueduct-levels generate` writes the stamp with the tables: the
// same number when the tables it writes are the ones the stamp's fingerprint
// names, the next one when they differ. The catalogue before the stamp, whose
// stores hold no version, was version 1.
#include <cstdint>
#include <span>
#include <vector>

#include "game/levels/CatalogueTables.h"

struct CatalogueStamp {
  int version;
  uint64_t fingerprint;  // CatalogueFingerprint() of the tables it numbers
};

constexpr CatalogueStamp kCatalogueStamp = {
#include "game/levels/catalogue/version.inc"
};
constexpr int kCatalogueVersion = kCatalogueStamp.version;
// The version a store or progress file without the key is of.
constexpr int kFirstCatalogueVersion = 1;
constexpr const char* kCatalogueVersionKey = "catalogue_version";

// A hash of the packs' tables, in PackInfo order; without `tables`, of those built in.
uint64_t CatalogueFingerprint(const std::vector<std::span<const CatalogueEntry>>& tables);
uint64_t CatalogueFingerprint();
