#pragma once
// Reads a catalogue in the JSON-lines form that `aqueduct-levels export`
// writes, so `verify` and `stats` can check tables before they are compiled in.
#include <string>
#include <vector>

#include "game/levels/CatalogueTables.h"

class CatalogueFile {
 public:
  // One table per pack, in the order of PackInfo::All(); a pack the file lacks is left empty.
  using Tables = std::vector<std::vector<CatalogueEntry>>;

  // False with "FILE:LINE: reason" in `error` when the file cannot be read or a
  // line is not a level of the export form (ids must run 1, 2, 3 ... per pack).
  static bool Read(const std::string& path, Tables& tables, std::string& error);
};
