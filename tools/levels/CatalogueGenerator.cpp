#include "tools/levels/CatalogueGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "game/levels/LevelPath.h"
#include "game/levels/PackInfo.h"
#include "tools/levels/DecoyLayout.h"
#include "tools/levels/DrawnLevel.h"
#include "tools/levels/NearRepeats.h"
#include "tools/levels/PathSearch.h"
#include "tools/levels/RepeatGuard.h"
#include "tools/levels/Rng.h"

namespace {
constexpr int kCells = BoardPath::kCells;
constexpr int kColumns = BoardPath::kColumns;
constexpr int kRows = BoardPath::kRows;
constexpr int kBlock = Tolerance::kBlockSize;

// What the plan steers each pack to. Path and off-path means are the stated
// ones, nudged where they only agree with the tile mean and the empty share
// after rounding (beginner: 17.5 + 3.1 against 20.5 and 20.54 tiles).
struct PackAims {
  std::string_view key;
  double pathMean, offMean;            // whole pack
  double firstPathMean, firstOffMean;  // levels 1-100
  int pathSpread, offSpread;           // spread of the first draw, hundredths of a tile
  int difficultyFirst, difficultyLast;  // the difficulty asked of the first level and of the last
};
constexpr PackAims kAims[] = {
    {"beginner", 17.45, 3.09, 17.7, 3.1, 200, 200, 2, 10},  // 20.54 tiles, 20.8 in the first hundred
    {"medium", 18.24, 6.15, 22.5, 7.65, 350, 300, 6, 18},   // 24.39, first hundred 30.15
    {"hard", 23.2, 7.99, 27.0, 9.0, 500, 400, 12, 40},      // 31.19, first hundred 36.0
    {"extra", 23.2, 7.44, 23.6, 7.5, 350, 300, 18, 52},     // 30.64, first hundred 31.1
};

// A pack without aims of its own steers straight for its figures, the first
// hundred's path and off-path tiles in the shares of the whole pack's.
PackAims AimsOf(const PackTargets& t) {
  for (const PackAims& aims : kAims)
    if (aims.key == t.key) return aims;
  const double first = t.meanTilesFirst100 / (t.path.mean + t.offPath.mean);
  return {t.key, t.path.mean, t.offPath.mean, t.path.mean * first, t.offPath.mean * first, 350, 300, 4, 20};
}

// Longest path with upward steps the plan asks for; longer ones are only
// drawn without (they are the search's slowest).
constexpr int kLongestUpward = 38;

// The level without a live choice that a pack may hold comes among its first levels.
constexpr int kEarlyLevels = 50;

int Parity(int value) { return value & 1; }

// The shortest path with an upward step from start to end (same parity as end - start).
int ShortestUpward(int start, int end) {
  static int cache[kColumns][kColumns] = {};
  int& known = cache[start][end];
  if (known == 0) {
    known = -1;
    for (int length = kRows + std::abs(end - start) + 2; length <= kCells; length += 2)
      if (PathSearch::UpwardExists(start, end, length)) {
        known = length;
        break;
      }
  }
  return known;
}

struct LevelPlan {
  bool drawn = false;
  bool pinned = false;  // holds an extreme: length and off-path count stay as set
  int start = 0, end = 0;
  bool upward = false;
  int length = 0, offPath = 0;
  int lengthLow = 0, lengthHigh = 0;  // allowed lengths, all of the parity of end - start
  BoardPath path;
  std::vector<int32_t> decoyCodes;
  CatalogueEntry entry{};
  long difficulty = 0;
  bool live = false;  // has a live choice
};

// A draw near `mean` (hundredths) with about `spread` hundredths of standard
// deviation: the sum of three uniform draws, all in integers.
int NearMean(Rng& rng, int mean, int spread) {
  int value = mean;
  for (int i = 0; i < 3; ++i) value += rng.Between(-spread, spread);
  return value;
}

// The allowed value nearest to `hundredths`, in [low, high] with the parity of
// low and high.
int Snap(int hundredths, int low, int high) {
  int value = std::clamp((std::max(hundredths, 0) + 50) / 100, low, high);
  if (Parity(value) != Parity(low)) value += hundredths >= value * 100 ? 1 : -1;
  return value;
}

class PackBuilder {
 public:
  PackBuilder(const PackTargets& targets, PackAims aims, Rng rng, RepeatGuard& guard)
      : m_t(targets), m_aims(aims), m_rng(rng), m_guard(guard), m_levels(static_cast<size_t>(targets.levels)) {}

  std::vector<CatalogueEntry> Build() {
    PlaceDrawn();
    PlanColumns();
    PlanUpward();
    PlanLengths();
    PlanOffPath();
    BuildPaths();
    DealDecoyCodes();
    LayDecoys();
    Order();
    std::vector<CatalogueEntry> entries;
    entries.reserve(m_levels.size());
    for (const LevelPlan& level : m_levels) entries.push_back(level.entry);
    return entries;
  }

 private:
  int N() const { return static_cast<int>(m_levels.size()); }
  int Blocks() const { return (N() + kBlock - 1) / kBlock; }
  std::string Fail(const std::string& what) const { return std::string(m_t.key) + ": " + what; }

  void PlaceDrawn() {
    for (const DrawnLevel& drawn : DrawnLevel::All()) {
      if (drawn.pack != m_t.key) continue;
      LevelPlan& level = m_levels[static_cast<size_t>(drawn.id - 1)];
      level.drawn = true;
      level.entry = drawn.entry;
      level.start = drawn.entry.start;
      level.end = drawn.entry.end;
      const LevelPath path = LevelPath::Trace(drawn.entry.start, drawn.entry.end, drawn.entry.codes);
      if (!path.Reached()) throw std::runtime_error(Fail("a drawn level has no solved path"));
      level.upward = path.upwardSteps > 0;
      level.length = path.length;
      level.path.length = path.length;
      level.path.upwardSteps = path.upwardSteps;
      for (int i = 0; i < path.length; ++i)
        level.path.cells[i] = static_cast<uint8_t>(path.cells[i].row * kColumns + path.cells[i].column);
      int tiles = 0;
      for (int32_t code : drawn.entry.codes) tiles += code != 0;
      level.offPath = tiles - path.length;
      const LevelAnalysis analysis = LevelAnalysis::Of(drawn.entry);
      level.difficulty = analysis.difficulty;
      level.live = analysis.liveChoices > 0;
    }
  }

  // Source and drain columns: the exact counts per column and of start = end,
  // shared out at random among the levels.
  void PlanColumns() {
    int starts[kColumns] = {}, ends[kColumns] = {};
    for (int s = 1; s <= 5; ++s) starts[s] = m_t.startCount[s - 1];
    for (int e = 0; e <= 5; ++e) ends[e] = m_t.endCount[e];
    int same = m_t.startEqualsEnd;
    for (const LevelPlan& level : m_levels)
      if (level.drawn) {
        --starts[level.start];
        --ends[level.end];
        same -= level.start == level.end;
      }
    // Levels with start = end, per column in proportion to how often each column starts and ends.
    long weightSum = 0;
    long weights[kColumns] = {};
    for (int c = 1; c <= 5; ++c) weightSum += weights[c] = static_cast<long>(starts[c]) * ends[c];
    int diagonal[kColumns] = {};
    int given = 0;
    for (int c = 1; c <= 5; ++c) given += diagonal[c] = static_cast<int>(same * weights[c] / weightSum);
    while (given < same) {
      int best = 1;
      for (int c = 2; c <= 5; ++c)
        if ((same * weights[c]) % weightSum > (same * weights[best]) % weightSum) best = c;
      ++diagonal[best];
      weights[best] = 0;  // one extra per column at most
      ++given;
    }
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> offStarts, offEnds;
    for (int c = 0; c < kColumns; ++c) {
      if (diagonal[c] > std::min(starts[c], ends[c])) throw std::runtime_error(Fail("start = end count unreachable"));
      for (int i = 0; i < diagonal[c]; ++i) pairs.emplace_back(c, c);
      for (int i = diagonal[c]; i < starts[c]; ++i) offStarts.push_back(c);
      for (int i = diagonal[c]; i < ends[c]; ++i) offEnds.push_back(c);
    }
    m_rng.Shuffle(offEnds);
    // Undo chance matches of start and end by swapping ends between levels.
    for (size_t i = 0; i < offStarts.size(); ++i) {
      if (offStarts[i] != offEnds[i]) continue;
      bool fixed = false;
      for (size_t k = 0; k < offStarts.size() && !fixed; ++k) {
        const size_t j = (i + 1 + k) % offStarts.size();
        if (offStarts[j] != offEnds[i] && offEnds[j] != offStarts[i]) {
          std::swap(offEnds[i], offEnds[j]);
          fixed = true;
        }
      }
      if (!fixed) throw std::runtime_error(Fail("column counts leave a start = end level over"));
    }
    for (size_t i = 0; i < offStarts.size(); ++i) pairs.emplace_back(offStarts[i], offEnds[i]);
    m_rng.Shuffle(pairs);
    size_t next = 0;
    for (LevelPlan& level : m_levels)
      if (!level.drawn) std::tie(level.start, level.end) = pairs[next++];
  }

  // Which levels step upwards: the exact count, spread evenly over the hundreds.
  void PlanUpward() {
    int wanted = m_t.upwardLevels;
    std::vector<int> open;
    for (int i = 0; i < N(); ++i)
      if (m_levels[i].drawn) wanted -= m_levels[i].upward;
      else open.push_back(i);
    // Deal the upward levels block by block in proportion to each block's open levels.
    std::vector<std::vector<int>> byBlock(static_cast<size_t>(Blocks()));
    for (int i : open) byBlock[static_cast<size_t>(i / kBlock)].push_back(i);
    int dealt = 0;
    long seen = 0;
    for (auto& block : byBlock) {
      seen += static_cast<long>(block.size());
      const int upTo = static_cast<int>((wanted * seen + static_cast<long>(open.size()) / 2) / static_cast<long>(open.size()));
      m_rng.Shuffle(block);
      for (int k = 0; dealt < upTo && k < static_cast<int>(block.size()); ++k, ++dealt) m_levels[block[k]].upward = true;
    }
    if (dealt != wanted) throw std::runtime_error(Fail("could not place the upward levels"));
  }

  // Sets the allowed lengths of every open level.
  void LengthBounds(LevelPlan& level) const {
    const int direct = kRows + std::abs(level.end - level.start);
    int low = std::max(m_t.path.min, direct);
    int high = m_t.path.max;
    if (level.upward) {
      low = std::max(low, ShortestUpward(level.start, level.end));
      high = std::min(high, kLongestUpward);
    }
    if (Parity(low) != Parity(direct)) ++low;
    if (Parity(high) != Parity(direct)) --high;
    if (low > high) throw std::runtime_error(Fail("a level has no allowed path length"));
    level.lengthLow = low;
    level.lengthHigh = high;
  }

  // A random open level among levels from..to-1 (by default from 101 on) that `fits`.
  template <typename Fits>
  int PickOpen(Fits fits, int from = -1, int to = -1) {
    std::vector<int> choices;
    if (from < 0) from = std::min(kBlock, N() - 1);
    if (to < 0) to = N();
    for (int i = from; i < to; ++i)
      if (!m_levels[i].drawn && !m_levels[i].pinned && fits(m_levels[i])) choices.push_back(i);
    if (choices.empty()) throw std::runtime_error(Fail("no level can hold an extreme"));
    return choices[m_rng.Below(choices.size())];
  }

  // Block b's share of a pack total, with the first hundred's own total.
  std::vector<long> BlockTargets(double packMean, double firstMean) const {
    std::vector<long> targets(static_cast<size_t>(Blocks()));
    const long total = static_cast<long>(packMean * N() + 0.5);
    const int firstSize = std::min(N(), kBlock);
    targets[0] = static_cast<long>(firstMean * firstSize + 0.5);
    const long rest = total - targets[0];
    const int restLevels = N() - firstSize;
    long given = 0;
    for (int b = 1; b < Blocks(); ++b) {
      const int size = std::min(kBlock, N() - b * kBlock);
      const long upTo = rest * (b * kBlock + size - firstSize) / std::max(1, restLevels);
      targets[static_cast<size_t>(b)] = upTo - given;
      given = upTo;
    }
    return targets;
  }

  // Gives every open, unpinned level a draw near the mean of its part of the
  // pack (levels 1-100, or the rest), in hundredths, for `fit` to make allowed.
  template <typename Fit>
  void DrawNearMeans(double packMean, double firstMean, int spread, Fit fit) {
    const int restMean = static_cast<int>(100.0 * (packMean * N() - firstMean * kBlock) / std::max(1, N() - kBlock));
    for (int i = 0; i < N(); ++i) {
      LevelPlan& level = m_levels[i];
      if (level.drawn || level.pinned) continue;
      fit(level, NearMean(m_rng, i < kBlock ? static_cast<int>(100 * firstMean) : restMean, spread));
    }
  }

  // Nudges open, unpinned levels by `step` until each block's sum of `value`
  // lies within one step of its target.
  template <typename Value, typename Can>
  void RepairBlocks(const std::vector<long>& targets, int step, Value value, Can canMove) {
    for (int b = 0; b < Blocks(); ++b) {
      std::vector<int> movable;
      long sum = 0;
      for (int i = b * kBlock; i < std::min(N(), (b + 1) * kBlock); ++i) {
        sum += value(m_levels[i]);
        if (!m_levels[i].drawn && !m_levels[i].pinned) movable.push_back(i);
      }
      const long target = targets[static_cast<size_t>(b)];
      for (int guard = 0; std::abs(sum - target) >= step && guard < 100000; ++guard) {
        const int direction = sum < target ? 1 : -1;
        LevelPlan& level = m_levels[movable[m_rng.Below(movable.size())]];
        if (!canMove(level, direction * step)) continue;
        value(level) += direction * step;
        sum += direction * step;
      }
      if (std::abs(sum - target) >= step) throw std::runtime_error(Fail("block sums out of reach"));
    }
  }

  void PlanLengths() {
    for (LevelPlan& level : m_levels)
      if (!level.drawn) LengthBounds(level);
    // The extremes: the shortest path carries the fewest tiles, the longest the most.
    const PackTargets& t = m_t;
    const int shortest = PickOpen([&](const LevelPlan& l) {
      return !l.upward && l.lengthLow <= t.path.min && Parity(l.lengthLow) == Parity(t.path.min);
    });
    m_levels[shortest].length = t.path.min;
    m_levels[shortest].offPath = std::clamp(t.tiles.min - t.path.min, t.offPath.min, t.offPath.max);
    m_levels[shortest].pinned = true;
    const int longest = PickOpen([&](const LevelPlan& l) {
      return !l.upward && l.lengthHigh >= t.path.max && Parity(l.lengthHigh) == Parity(t.path.max);
    });
    m_levels[longest].length = t.path.max;
    m_levels[longest].offPath =
        std::clamp(t.tiles.max - t.path.max, t.offPath.min, std::min(t.offPath.max, kCells - t.path.max));
    m_levels[longest].pinned = true;

    DrawNearMeans(m_aims.pathMean, m_aims.firstPathMean, m_aims.pathSpread,
                  [](LevelPlan& l, int hundredths) { l.length = Snap(hundredths, l.lengthLow, l.lengthHigh); });
    RepairBlocks(
        BlockTargets(m_aims.pathMean, m_aims.firstPathMean), 2, [](LevelPlan& l) -> int& { return l.length; },
        [](const LevelPlan& l, int by) { return l.length + by >= l.lengthLow && l.length + by <= l.lengthHigh; });
  }

  // Two off-path tiles at least, so that a wrong branch can be laid, but in the level that holds the fewest.
  static constexpr int kBranchTiles = 2;
  int OffLow(const LevelPlan& l) const {
    return std::max({m_t.offPath.min, m_t.tiles.min - l.length, l.pinned ? 0 : kBranchTiles});
  }
  int OffHigh(const LevelPlan& l) const {
    return std::min({m_t.offPath.max, m_t.tiles.max - l.length, kCells - l.length});
  }

  void PlanOffPath() {
    const PackTargets& t = m_t;
    auto holds = [&](const LevelPlan& l, int off) { return off >= OffLow(l) && off <= OffHigh(l); };
    auto canPin = [&](const LevelPlan& l, int off) {
      return off >= std::max(t.offPath.min, t.tiles.min - l.length) && off <= OffHigh(l);
    };
    bool fewest = false, most = false;
    for (const LevelPlan& l : m_levels)
      if (l.drawn || l.pinned) {
        fewest |= l.offPath == t.offPath.min;
        most |= l.offPath == t.offPath.max;
      }
    if (!fewest) {
      // A level without a wrong branch to think about belongs near the start of the pack.
      const bool early = t.offPath.min < kBranchTiles;
      const int i = PickOpen([&](const LevelPlan& l) { return canPin(l, t.offPath.min); }, early ? 2 : -1,
                             early ? kEarlyLevels : -1);
      m_levels[i].offPath = t.offPath.min;
      m_levels[i].pinned = true;
    }
    if (!most) {
      const int i = PickOpen([&](const LevelPlan& l) { return canPin(l, t.offPath.max); });
      m_levels[i].offPath = t.offPath.max;
      m_levels[i].pinned = true;
    }
    DrawNearMeans(m_aims.offMean, m_aims.firstOffMean, m_aims.offSpread, [&](LevelPlan& l, int hundredths) {
      l.offPath = std::clamp((hundredths + 50) / 100, OffLow(l), OffHigh(l));
    });
    RepairBlocks(
        BlockTargets(m_aims.offMean, m_aims.firstOffMean), 1, [](LevelPlan& l) -> int& { return l.offPath; },
        [&](const LevelPlan& l, int by) { return holds(l, l.offPath + by); });
  }

  // --- Paths ---------------------------------------------------------------

  // Share of each code among the path tiles the plan aims at: the pack's code
  // shares less a sixth of the off-path tiles each. Codes 3 and 5 (and 4 and 6)
  // come in equal numbers on any path, so each pair aims at its average.
  std::array<double, 6> PathCodeAims() const {
    const double tiles = (m_aims.pathMean + m_aims.offMean) * N();
    const double off = m_aims.offMean * N();
    std::array<double, 6> aim{};
    double sum = 0;
    for (int k = 0; k < 6; ++k) sum += aim[k] = m_t.codeSharePercent[k] / 100.0 * tiles - off / 6.0;
    const double bends35 = (aim[2] + aim[4]) / 2, bends46 = (aim[3] + aim[5]) / 2;
    aim[2] = aim[4] = bends35;
    aim[3] = aim[5] = bends46;
    for (double& a : aim) a /= sum;
    return aim;
  }

  std::vector<BoardPath> Candidates(const LevelPlan& level) {
    std::vector<BoardPath> candidates;
    if (!level.upward) {
      int fewest = 0, most = 0;
      if (!PathSearch::BendRowRange(level.start, level.end, level.length, fewest, most))
        throw std::runtime_error(Fail("no downward path of a planned length"));
      for (int k = 0; k < 16; ++k) {
        BoardPath path;
        const int bends = fewest + static_cast<int>(m_rng.Below(static_cast<uint64_t>(most - fewest + 1)));
        if (PathSearch::Downward(m_rng, level.start, level.end, level.length, bends, path)) candidates.push_back(path);
      }
    } else {
      for (int tries = 0; tries < 64 && candidates.size() < 8; ++tries) {
        PathSearch::Options options;
        options.maxUpward = tries < 48 ? 1 + static_cast<int>(m_rng.Below(3)) : kCells;
        options.straightPercent = 10 * static_cast<int>(m_rng.Below(8));
        options.nodeBudget = 20000;
        BoardPath path;
        if (PathSearch::WithUpward(m_rng, level.start, level.end, level.length, options, path))
          candidates.push_back(path);
      }
    }
    if (candidates.empty()) throw std::runtime_error(Fail("no path found for a planned level"));
    return candidates;
  }

  static int DistinctColumns(const BoardPath& path) {
    int seen = 0;
    for (int i = 0; i < path.length; ++i) seen |= 1 << (path.cells[i] % kColumns);
    return std::popcount(static_cast<unsigned>(seen));
  }

  // Whether the path alone leaves no second route and repeats no route (or,
  // for a level without decoys, no level) laid before.
  // `apart`: the fewest cells in which it must differ from every other path and level.
  bool Usable(const LevelPlan& level, const BoardPath& path, int apart) const {
    CatalogueEntry bare{level.start, level.end, {}};
    path.WriteCodes(bare.codes);
    if (!m_guard.RouteFree(path.Mask()) || m_pendingRoutes.count(path.Mask())) return false;
    if (m_guard.Nearest(bare) < apart || m_barePaths.Nearest(bare) < apart) return false;
    if (level.offPath == 0 && !m_guard.Free(bare, path.Mask())) return false;
    const LevelAnalysis analysis = LevelAnalysis::Of(bare, DecoyLayout::kNodeBudget);
    return !analysis.searchCut && analysis.routes == 1;
  }

  void BuildPaths() {
    const std::array<double, 6> aim = PathCodeAims();
    std::array<double, 6> onPath{};
    double pathTiles = 0;
    for (LevelPlan& level : m_levels) {
      if (!level.drawn) {
        std::vector<BoardPath> usable;
        // Paths far from the others first, so that the decoys have little left to set apart.
        for (int round = 0; round < 40 && usable.empty(); ++round)
          for (const BoardPath& c : Candidates(level))
            if (Usable(level, c, NearRepeat::kMostCells + 1 - std::min(round / 4, 8))) usable.push_back(c);
        if (usable.empty()) throw std::runtime_error(Fail("no path of a planned level has a single route"));
        // The one that keeps the code counts nearest their aim, with a little
        // weight for paths that cross more columns.
        double bestScore = 0;
        const BoardPath* best = nullptr;
        for (const BoardPath& c : usable) {
          const std::array<int, 6> counts = c.CodeCounts();
          double error = 0;
          for (int k = 0; k < 6; ++k) {
            const double d = onPath[k] + counts[k] - aim[k] * (pathTiles + level.length);
            error += d * d;
          }
          const double score = error - 2.0 * DistinctColumns(c);
          if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
          }
        }
        level.path = *best;
        m_pendingRoutes.insert(level.path.Mask());
        CatalogueEntry bare{level.start, level.end, {}};
        level.path.WriteCodes(bare.codes);
        m_barePaths.Take(bare, level.path.Mask());
        m_pendingRoutes.insert(NearRepeats::Mirror(level.path.Mask()));
      }
      const std::array<int, 6> counts = level.path.CodeCounts();
      for (int k = 0; k < 6; ++k) onPath[k] += counts[k];
      pathTiles += level.length;
    }
  }

  // --- Decoy codes ---------------------------------------------------------

  void DealDecoyCodes() {
    std::array<long, 6> onPath{}, fixedOff{};
    long tiles = 0, off = 0, freeDecoys = 0;
    for (const LevelPlan& level : m_levels) {
      const std::array<int, 6> counts = level.path.CodeCounts();
      for (int k = 0; k < 6; ++k) onPath[k] += counts[k];
      tiles += level.length + level.offPath;
      off += level.offPath;
      if (level.drawn) {
        const uint64_t mask = level.path.Mask();
        for (int cell = 0; cell < kCells; ++cell)
          if (level.entry.codes[cell] != 0 && !(mask >> cell & 1)) ++fixedOff[level.entry.codes[cell] - 1];
      } else {
        freeDecoys += level.offPath;
      }
    }
    // Each code's count among the open decoys: what its share of all tiles
    // asks for, held within a sixth of the off-path tiles +- 3.5 points.
    std::array<double, 6> wanted{};
    std::array<long, 6> count{}, low{}, high{};
    long sum = 0;
    for (int k = 0; k < 6; ++k) {
      wanted[k] = m_t.codeSharePercent[k] / 100.0 * static_cast<double>(tiles) - static_cast<double>(onPath[k]) -
                  static_cast<double>(fixedOff[k]);
      low[k] = static_cast<long>(static_cast<double>(off) * (Tolerance::kOffPathShareTarget - 3.5) / 100.0 + 1.0) - fixedOff[k];
      high[k] = static_cast<long>(static_cast<double>(off) * (Tolerance::kOffPathShareTarget + 3.5) / 100.0) - fixedOff[k];
      count[k] = std::clamp(static_cast<long>(wanted[k] + 0.5), std::max(0L, low[k]), high[k]);
      sum += count[k];
    }
    while (sum != freeDecoys) {
      const int direction = sum < freeDecoys ? 1 : -1;
      int best = -1;
      for (int k = 0; k < 6; ++k) {
        if (direction > 0 ? count[k] >= high[k] : count[k] <= std::max(0L, low[k])) continue;
        const double gap = (static_cast<double>(count[k]) - wanted[k]) * direction;
        const double bestGap = best < 0 ? 0 : (static_cast<double>(count[best]) - wanted[best]) * direction;
        if (best < 0 || gap < bestGap) best = k;
      }
      if (best < 0) throw std::runtime_error(Fail("decoy codes cannot meet the shares"));
      count[best] += direction;
      sum += direction;
    }
    std::vector<int32_t> codes;
    for (int k = 0; k < 6; ++k) codes.insert(codes.end(), static_cast<size_t>(count[k]), k + 1);
    m_rng.Shuffle(codes);
    size_t next = 0;
    for (LevelPlan& level : m_levels) {
      if (level.drawn) continue;
      const auto from = codes.begin() + static_cast<std::ptrdiff_t>(next);
      level.decoyCodes.assign(from, from + level.offPath);
      next += static_cast<size_t>(level.offPath);
    }
  }

  // --- Decoys and order --------------------------------------------------

  // The difficulty asked of level `index`: rising evenly from the first level
  // to the last, and an eighth of the rise lower in the first hundred, whose
  // levels cannot trade places with later ones (Order), so that the next
  // hundred, which gets the easiest of the rest, is no easier.
  long DifficultyAim(int index) const {
    const double share = N() > 1 ? static_cast<double>(index) / (N() - 1) : 0.0;
    const int rise = m_aims.difficultyLast - m_aims.difficultyFirst;
    return std::lround(m_aims.difficultyFirst + share * rise) - (index < kBlock ? rise / 8 : 0);
  }

  // Lays each level's decoys for its difficulty aim, with a wrong branch
  // wherever there are tiles for one; every grid and route once in the catalogue.
  void LayDecoys() {
    for (int i = 0; i < N(); ++i) {
      LevelPlan& level = m_levels[static_cast<size_t>(i)];
      if (level.drawn) continue;
      CatalogueEntry bare{level.start, level.end, {}};
      level.path.WriteCodes(bare.codes);
      DecoyAim aim;
      aim.difficulty = DifficultyAim(i);
      aim.liveChoice = level.offPath >= kBranchTiles;
      DecoyLayout::Result laid;
      for (int round = 0; round < 8 && !laid.found; ++round, aim.tries *= 2)
        laid = DecoyLayout::Best(m_rng, bare, level.path, level.decoyCodes, aim, m_guard);
      if (!laid.found)
        throw std::runtime_error(Fail("level " + std::to_string(i + 1) + ": no layout of its decoys leaves one route"));
      level.entry = laid.entry;
      level.difficulty = laid.analysis.difficulty;
      level.live = laid.analysis.liveChoices > 0;
      m_guard.Take(level.entry, level.path.Mask());
    }
  }

  // Puts the levels in order of difficulty without moving the tile and path
  // counts: from level 101 on, levels of the same path length and off-path
  // count trade places so that the easier comes first, and then each hundred
  // is sorted by difficulty (a level without a live choice first). The drawn
  // levels keep their ids; the first hundred keeps its levels.
  void Order() {
    auto byDifficulty = [&](int a, int b) {
      const LevelPlan& x = m_levels[static_cast<size_t>(a)];
      const LevelPlan& y = m_levels[static_cast<size_t>(b)];
      if (x.live != y.live) return !x.live;
      return x.difficulty < y.difficulty;
    };
    auto settle = [&](const std::vector<int>& positions) {
      std::vector<int> order = positions;
      std::stable_sort(order.begin(), order.end(), byDifficulty);
      std::vector<LevelPlan> moved;
      for (int i : order) moved.push_back(m_levels[static_cast<size_t>(i)]);
      for (size_t k = 0; k < positions.size(); ++k) m_levels[static_cast<size_t>(positions[k])] = std::move(moved[k]);
    };
    std::map<std::pair<int, int>, std::vector<int>> classes;
    for (int i = std::min(kBlock, N()); i < N(); ++i) {
      const LevelPlan& level = m_levels[static_cast<size_t>(i)];
      if (!level.drawn) classes[{level.length, level.offPath}].push_back(i);
    }
    for (const auto& [key, positions] : classes) settle(positions);
    for (int b = 0; b < Blocks(); ++b) {
      std::vector<int> positions;
      for (int i = b * kBlock; i < std::min(N(), (b + 1) * kBlock); ++i)
        if (!m_levels[static_cast<size_t>(i)].drawn) positions.push_back(i);
      settle(positions);
    }
  }

  const PackTargets& m_t;
  const PackAims m_aims;
  Rng m_rng;
  RepeatGuard& m_guard;
  std::set<uint64_t> m_pendingRoutes;  // routes of this pack's paths, as laid out and mirrored
  RepeatGuard m_barePaths;             // this pack's paths, without their decoys
  std::vector<LevelPlan> m_levels;
};
}  // namespace

std::vector<std::vector<CatalogueEntry>> CatalogueGenerator::Generate() {
  RepeatGuard guard;
  // The drawn levels are taken before any pack is built, so nothing repeats them.
  for (const DrawnLevel& drawn : DrawnLevel::All()) guard.Take(drawn.entry, LevelAnalysis::Of(drawn.entry).routeMask);
  Rng root(m_seed);
  std::vector<std::vector<CatalogueEntry>> tables;
  const auto packs = PackInfo::All();
  for (size_t p = 0; p < packs.size(); ++p) {
    const PackTargets& targets = PackTargets::Of(packs[p].key);
    PackBuilder builder(targets, AimsOf(targets), root.Fork(p + 1), guard);
    tables.push_back(builder.Build());
  }
  return tables;
}

std::string CatalogueGenerator::VersionSource(int version, uint64_t fingerprint, uint64_t seed) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(fingerprint));
  std::ostringstream out;
  out << "// Generated by `aqueduct-levels generate --seed " << seed << "`; do not edit by hand.\n"
      << "// The catalogue's version, then the fingerprint of the tables it numbers: a generate\n"
      << "// whose tables differ from these writes the next version (game/levels/CatalogueVersion.h).\n"
      << version << ", " << hex << "\n";
  return out.str();
}

std::string CatalogueGenerator::TableFileName(const PackTargets& pack) { return std::string(pack.key) + ".inc"; }

std::string CatalogueGenerator::TableSource(const PackTargets& pack, std::span<const CatalogueEntry> entries,
                                            uint64_t seed) {
  std::ostringstream out;
  out << "// Generated by `aqueduct-levels generate --seed " << seed << "`; do not edit by hand.\n"
      << "// The " << pack.key << " pack, " << entries.size()
      << " levels in order, one a line: start, end, then the 48 cell codes, row 0 (bottom) first.\n";
  for (const CatalogueEntry& e : entries) {
    out << "{" << e.start << ", " << e.end << ", {";
    for (int i = 0; i < kCells; ++i) out << (i == 0 ? "" : i % kColumns == 0 ? ", " : ",") << e.codes[i];
    out << "}},\n";
  }
  return out.str();
}
