/*
 * Holds the fixed levels as constant data, typed the way a board looks and stored the way the
 * catalogue tables are indexed. Flip converts each drawing while the static array in All is built,
 * on the first call. Later calls return a reference to that same array, so callers may keep it.
 */
#include "tools/levels/DrawnLevel.h"

namespace {
// Typed as they are drawn, top row (row 7) first; Flip turns them into the
// table's row 0 first order.
using Drawing = std::array<std::array<int32_t, 6>, 8>;

// Only the rows change order; columns, and with them start and end, stay as typed. A cell's index
// is row * 6 + column, so the top drawn row lands at 42 to 47. In beginner level 1, start 4 means
// cell 7 * 6 + 4 = 46, which takes topFirst[0][4] = 1, and end 5 means cell 5, which takes
// topFirst[7][5] = 6.
CatalogueEntry Flip(int32_t start, int32_t end, const Drawing& topFirst) {
  CatalogueEntry entry{start, end, {}};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 6; ++column) entry.codes[row * 6 + column] = topFirst[7 - row][column];
  return entry;
}
}  // namespace

// The count is part of the return type, so a sixth level needs the 5 changed here, on the static
// array and in the header.
const std::array<DrawnLevel, 5>& DrawnLevel::All() {
  static const std::array<DrawnLevel, 5> levels = {{
      {"beginner", 1, Flip(4, 5, {{{1, 0, 3, 6, 1, 0},
                                   {0, 0, 2, 4, 5, 0},
                                   {0, 0, 4, 6, 0, 0},
                                   {0, 0, 0, 2, 0, 0},
                                   {0, 0, 0, 4, 6, 0},
                                   {0, 0, 3, 1, 5, 0},
                                   {0, 0, 4, 6, 0, 3},
                                   {0, 0, 0, 4, 1, 6}}})},
      {"beginner", 2, Flip(4, 0, {{{0, 0, 0, 0, 1, 0},
                                   {0, 3, 1, 1, 5, 0},
                                   {0, 2, 0, 0, 0, 0},
                                   {3, 5, 0, 0, 0, 4},
                                   {4, 6, 0, 0, 0, 0},
                                   {3, 5, 0, 0, 0, 0},
                                   {2, 0, 0, 0, 0, 0},
                                   {1, 0, 0, 0, 6, 0}}})},
      {"medium", 1, Flip(2, 5, {{{0, 0, 1, 0, 4, 3},
                                 {0, 1, 4, 1, 6, 0},
                                 {0, 0, 2, 5, 4, 6},
                                 {0, 1, 3, 1, 1, 5},
                                 {0, 0, 4, 1, 6, 6},
                                 {0, 6, 0, 0, 4, 6},
                                 {0, 0, 0, 5, 3, 5},
                                 {0, 0, 0, 4, 4, 6}}})},
      {"hard", 1, Flip(4, 3, {{{4, 1, 3, 1, 5, 4},
                               {0, 4, 4, 1, 1, 6},
                               {6, 0, 3, 1, 1, 5},
                               {0, 0, 4, 1, 6, 5},
                               {0, 6, 3, 1, 5, 0},
                               {0, 0, 4, 1, 1, 6},
                               {2, 3, 1, 1, 1, 5},
                               {0, 4, 1, 6, 0, 0}}})},
      {"extra", 1, Flip(2, 1, {{{0, 0, 4, 1, 1, 6},
                                {0, 0, 0, 3, 1, 5},
                                {0, 0, 3, 5, 0, 0},
                                {3, 1, 5, 0, 1, 0},
                                {2, 0, 0, 0, 0, 0},
                                {2, 6, 3, 1, 1, 6},
                                {4, 1, 5, 3, 6, 2},
                                {5, 3, 1, 5, 4, 5}}})},
  }};
  return levels;
}
