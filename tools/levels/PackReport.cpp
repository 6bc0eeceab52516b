/*
 * Turns measured figures and targets into printable rows, each with its own verdict. Compare feeds
 * a Rows collector in a fixed order and takes the list out at the end. Counts and extremes must
 * match exactly, while means and shares may stray by the constants in Tolerance. The later blocks
 * build their rows by hand because they are held to two references at once.
 */
#include "tools/levels/PackReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

class Rows {
 public:
  void Exact(const std::string& figure, long actual, long target) {
    m_rows.push_back({figure, std::to_string(actual), std::to_string(target), actual == target});
  }
  // The verdict uses the unrounded value, so a printed figure can look fine and still fail: 57.504
  // against 57.2 +-0.3 prints as 57.50 but is 0.304 away.
  void Near(const std::string& figure, double actual, double target, double tolerance, int decimals,
            const char* unit = "") {
    // The small slack keeps a figure that lies exactly on the bound from failing on rounding.
    const bool ok = std::fabs(actual - target) <= tolerance + 1e-9;
    m_rows.push_back({figure, Fixed(actual, decimals) + unit,
                      Fixed(target, 1) + unit + " +-" + Fixed(tolerance, 1), ok});
  }
  void Add(FigureRow row) { m_rows.push_back(std::move(row)); }
  // Moves the rows out, so this has to be the last call on the collector.
  std::vector<FigureRow> Take() { return std::move(m_rows); }

 private:
  std::vector<FigureRow> m_rows;
};

// The extremes have no tolerance: a single level outside the range, or no level reaching one of
// its ends, fails a row.
void Range(Rows& rows, const std::string& name, const CountFigure& actual, const CountRange& target) {
  rows.Exact(name + " min", actual.min, target.min);
  rows.Exact(name + " max", actual.max, target.max);
  rows.Near(name + " mean", actual.mean, target.mean, Tolerance::kMean, 3);
}
}  // namespace

std::vector<FigureRow> PackReport::Compare(const PackFigures& f, const PackTargets& t) {
  Rows rows;
  rows.Exact("levels", f.levels, t.levels);
  Range(rows, "tiles", f.tiles, t.tiles);
  Range(rows, "path tiles", f.path, t.path);
  Range(rows, "off-path tiles", f.offPath, t.offPath);
  rows.Near("empty cells", f.emptySharePercent, t.emptySharePercent, Tolerance::kEmptySharePoints, 2, "%");
  rows.Exact("levels whose path steps upwards", f.upwardLevels, t.upwardLevels);
  rows.Near("mean tiles, levels 1-100", f.meanTilesFirst100, t.meanTilesFirst100, Tolerance::kSegmentMean, 3);
  rows.Near("mean tiles, levels 101-end", f.meanTilesRest, t.meanTilesRest, Tolerance::kSegmentMean, 3);
  for (int k = 0; k < 6; ++k)
    rows.Near("code " + std::to_string(k + 1) + " share of tiles", f.codeSharePercent[k], t.codeSharePercent[k],
              Tolerance::kCodeSharePoints, 2, "%");
  // All six codes share one target here, so each may lie between 12.7 and 20.7 percent.
  for (int k = 0; k < 6; ++k)
    rows.Near("code " + std::to_string(k + 1) + " share of off-path tiles", f.offCodeSharePercent[k],
              Tolerance::kOffPathShareTarget, Tolerance::kOffPathSharePoints, 2, "%");
  // startCount begins at column 1 and endCount at column 0, hence the different offsets.
  for (int s = 1; s <= 5; ++s) rows.Exact("start = " + std::to_string(s), f.startCount[s - 1], t.startCount[s - 1]);
  for (int e = 0; e <= 5; ++e) rows.Exact("end = " + std::to_string(e), f.endCount[e], t.endCount[e]);
  rows.Exact("start = end", f.startEqualsEnd, t.startEqualsEnd);
  // Flat difficulty: each later hundred against the pack's own 101-end mean,
  // measured and as targeted.
  for (size_t b = 0; b < f.laterBlockMeans.size(); ++b) {
    // Block 0 starts at level 101, as the first hundred has its own row; the last block is cut at
    // the table's end.
    const int first = static_cast<int>(b + 1) * Tolerance::kBlockSize + 1;
    const int last = std::min(first + Tolerance::kBlockSize - 1, f.levels);
    const double mean = f.laterBlockMeans[b];
    // Both distances must hold. With a measured mean of 20.7 and a target of 20.5, a block passes
    // from 19.2 to 22.0.
    const bool ok = std::fabs(mean - f.meanTilesRest) <= Tolerance::kBlockMean + 1e-9 &&
                    std::fabs(mean - t.meanTilesRest) <= Tolerance::kBlockMean + 1e-9;
    rows.Add({"mean tiles, levels " + std::to_string(first) + "-" + std::to_string(last), Fixed(mean, 3),
              Fixed(f.meanTilesRest, 3) + " (target " + Fixed(t.meanTilesRest, 1) + ") +-" +
                  Fixed(Tolerance::kBlockMean, 1),
              ok});
  }
  return rows.Take();
}
