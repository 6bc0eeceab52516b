#pragma once
// The five levels whose every cell is fixed in advance (level 1 of each pack
// and level 2 of the beginner pack). The generator keeps them as they are and
// the check compares the compiled tables against them.
#include <array>
#include <string_view>

#include "game/levels/CatalogueTables.h"

struct DrawnLevel {
  std::string_view pack;
  int id;
  CatalogueEntry entry;

  static const std::array<DrawnLevel, 5>& All();
};
