/*
 * Measures a whole table in one pass and turns the sums into means and shares at the end. Each
 * level's path is traced first, so that every non-empty cell can be counted as on or off it. Until
 * the closing block runs, the mean fields hold plain sums, so nothing may read them as means
 * inside the loop.
 */
#include "tools/levels/PackFigures.h"

#include <algorithm>

#include "game/levels/LevelPath.h"
#include "tools/levels/PackTargets.h"

namespace {
// The first value must replace the initial zeros, or min would stay at 0 for every table.
void Add(CountFigure& figure, int value, bool first) {
  figure.min = first ? value : std::min(figure.min, value);
  figure.max = first ? value : std::max(figure.max, value);
  figure.mean += value;
}

double Mean(long sum, long count) { return count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0; }
}  // namespace

PackFigures PackFigures::Of(std::span<const CatalogueEntry> table) {
  PackFigures f;
  f.levels = static_cast<int>(table.size());
  long tileSum = 0, firstSum = 0, restSum = 0;
  long blockSum = 0;
  int blockLevels = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const CatalogueEntry& e = table[i];
    const LevelPath path = LevelPath::Trace(e.start, e.end, e.codes);
    bool onPath[48] = {};
    // A level whose path does not reach the drain keeps onPath all false: its tiles all count as
    // off-path and its path count is 0, which also pulls path.min down to 0.
    if (path.Reached()) {
      ++f.tracedLevels;
      for (const LevelPath::Cell& c : path.Cells()) onPath[c.row * 6 + c.column] = true;
      if (path.upwardSteps > 0) ++f.upwardLevels;
    }
    int tiles = 0, pathTiles = 0;
    for (int cell = 0; cell < 48; ++cell) {
      const int32_t code = e.codes[cell];
      if (code == 0) continue;
      ++tiles;
      // A code outside 1 to 6 still counts as a tile but enters no code count, so the shares below
      // are taken over known codes only.
      const bool known = code >= 1 && code <= 6;
      if (onPath[cell]) ++pathTiles;
      if (!known) continue;
      ++f.codeCount[code - 1];
      ++(onPath[cell] ? f.pathCodeCount : f.offCodeCount)[code - 1];
    }
    Add(f.tiles, tiles, i == 0);
    Add(f.path, pathTiles, i == 0);
    Add(f.offPath, tiles - pathTiles, i == 0);
    tileSum += tiles;
    (i < static_cast<size_t>(Tolerance::kBlockSize) ? firstSum : restSum) += tiles;
    if (i >= static_cast<size_t>(Tolerance::kBlockSize)) {
      blockSum += tiles;
      // The last block is closed even when short, and its mean is divided by its real size. With
      // 250 levels the blocks are 101-200 and 201-250.
      if (++blockLevels == Tolerance::kBlockSize || i + 1 == table.size()) {
        f.laterBlockMeans.push_back(Mean(blockSum, blockLevels));
        blockSum = 0;
        blockLevels = 0;
      }
    }
    if (e.start >= 1 && e.start <= 5) ++f.startCount[e.start - 1];
    if (e.end >= 0 && e.end <= 5) ++f.endCount[e.end];
    if (e.start == e.end) ++f.startEqualsEnd;
  }
  const long n = f.levels;
  f.tiles.mean = Mean(static_cast<long>(f.tiles.mean), n);
  f.path.mean = Mean(static_cast<long>(f.path.mean), n);
  f.offPath.mean = Mean(static_cast<long>(f.offPath.mean), n);
  // For example, a mean of 24 tiles on 48 cells gives 50 percent empty.
  f.emptySharePercent = n > 0 ? 100.0 - 100.0 * Mean(tileSum, n * 48) : 0.0;
  f.meanTilesFirst100 = Mean(firstSum, std::min<long>(n, Tolerance::kBlockSize));
  f.meanTilesRest = Mean(restSum, std::max<long>(0, n - Tolerance::kBlockSize));
  long allCoded = 0, offCoded = 0;
  for (int k = 0; k < 6; ++k) {
    allCoded += f.codeCount[k];
    offCoded += f.offCodeCount[k];
  }
  for (int k = 0; k < 6; ++k) {
    f.codeSharePercent[k] = 100.0 * Mean(f.codeCount[k], allCoded);
    f.offCodeSharePercent[k] = 100.0 * Mean(f.offCodeCount[k], offCoded);
  }
  return f;
}
