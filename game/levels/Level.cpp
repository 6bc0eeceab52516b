/*
 * Counts the cells whose code is not 0.
 */
#include "game/levels/Level.h"

int Level::Count() const {
  int n = 0;
  for (const auto& row : grid)
    for (int32_t code : row)
      if (code != 0) ++n;
  return n;
}
