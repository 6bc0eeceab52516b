#pragma once
// The table of packs: one row a pack, in the order the pack screen lists them.
// The world model, the pack screen, the command line, the catalogue tool and
// the benchmarks all walk this table, so a new pack is a row in PackInfo.cpp,
// its table generated into game/levels/catalogue/ and its card's colour in
// assets/config/screens.json.
//
// Lifecycle: constant data built into the program, initialised before any
// code runs and never changed.
#include <span>
#include <string>
#include <string_view>

#include "game/levels/CatalogueTables.h"

struct PackInfo {
  const char* key;    // "--pack KEY", the progress key "best_passed_" + key, the card's object name
  const char* title;  // shown on the pack screen and over the level grid
  const char* color;  // its card's colour: a name in the "colors" of screens.json
  int levels;         // the size the pack was planned at; its table must have as many entries
  std::span<const CatalogueEntry> table;  // entry i is level i + 1
  // An older record of this pack's progress that counts as well (never written); nullptr for none.
  const char* legacyProgressKey;

  static std::span<const PackInfo> All();
  // The row of `key`, or nullptr.
  static const PackInfo* ByKey(std::string_view key);
  // The keys, comma-separated, for messages that list what is allowed.
  static std::string KeyList();
};
