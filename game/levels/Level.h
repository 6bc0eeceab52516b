#pragma once
// One puzzle: 8 rows (row 0 at the bottom) of 6 cell codes, the source column
// in row 7 and the drain column in row 0. Nothing changes a level once built.
#include <array>
#include <cstdint>

struct Level {
  static constexpr int kRows = 8;
  static constexpr int kColumns = 6;
  using Grid = std::array<std::array<int32_t, kColumns>, kRows>;

  Level(int32_t _start, int32_t _end, const Grid& _grid) : grid(_grid), end(_end), start(_start) {}

  // Number of non-empty cells.
  int Count() const;

  Grid grid{};
  int32_t end = 0;
  int32_t start = 0;
};
