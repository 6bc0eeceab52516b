#pragma once
// Source-to-drain paths on the 6 x 8 board, for building levels.
//
// A path that never steps upwards crosses each row once: it enters the row
// from above, runs sideways for some cells and drops to the next row. Such
// paths are drawn exactly at random from a table of counts, for a given length
// and number of rows in which the path runs sideways ("bend rows": each gives
// two bends). Paths with upward steps come from a randomised depth-first
// search of the exact length, pruned by distance and by the free region that
// is left. Both are deterministic for a given generator state.
#include <array>
#include <cstdint>

#include "tools/levels/Rng.h"

struct BoardPath {
  static constexpr int kColumns = 6;
  static constexpr int kRows = 8;
  static constexpr int kCells = kColumns * kRows;

  std::array<uint8_t, kCells> cells{};  // row * 6 + column, source first, drain last
  int length = 0;
  int upwardSteps = 0;

  // The cell codes of the path laid out solved (the rest of `codes` is left alone).
  void WriteCodes(int32_t* codes) const;
  // Code counts of the path, codes 1..6.
  std::array<int, 6> CodeCounts() const;
  uint64_t Mask() const;
};

class PathSearch {
 public:
  // Fewest and most bend rows a downward path of this length can have; false when no such path exists.
  static bool BendRowRange(int start, int end, int length, int& fewest, int& most);

  // A downward path drawn uniformly among those with this length and number of bend rows.
  static bool Downward(Rng& rng, int start, int end, int length, int bendRows, BoardPath& out);

  struct Options {
    int minUpward = 1;
    int maxUpward = 3;
    int straightPercent = 30;  // how often the search tries to keep its direction first
    long nodeBudget = 200000;
  };
  // A path with upwardSteps in [minUpward, maxUpward]; false when the budget runs out first.
  static bool WithUpward(Rng& rng, int start, int end, int length, const Options& options, BoardPath& out);

  // Whether any path with an upward step of this length exists (an exhaustive search within a large budget).
  static bool UpwardExists(int start, int end, int length);
};
