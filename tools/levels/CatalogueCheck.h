#pragma once
// The whole-catalogue check behind `aqueduct-levels verify`: table sizes, the
// drawn levels, the per-entry rules (codes, columns, end cells, an unbroken
// solved path), no grid twice anywhere, and every pack figure within its
// tolerance, and how the levels play (ClimbCheck). Each fault is one line naming the pack, the level and the reason.
#include <span>
#include <string>
#include <vector>

#include "game/levels/CatalogueTables.h"
#include "tools/levels/PackTargets.h"

class CatalogueCheck {
 public:
  struct Table {
    const PackTargets* targets;
    std::span<const CatalogueEntry> entries;
  };

  // The compiled-in tables, in the order of PackInfo::All(); throws
  // std::runtime_error when a pack has no figures.
  static std::vector<Table> Compiled();

  // Faults of one entry against the rules that hold for every level; empty when it is sound.
  static std::vector<std::string> EntryFaults(const CatalogueEntry& entry);

  // Every fault of the catalogue; empty when it passes.
  static std::vector<std::string> Run(std::span<const Table> tables);
};
