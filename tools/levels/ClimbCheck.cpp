/*
 * Analyses the levels once and reads the results at three scales, adding a line of text for what
 * breaks a rule. Run's first pass checks single levels and the means by the hundred, and keeps the
 * analyses. Its second pass turns them into pack figures and compares a pack's median with the one
 * before, so the tables must come in rising order of difficulty. Last, the levels of all packs go
 * together into the search for near repeats.
 */
#include "tools/levels/ClimbCheck.h"

#include <cmath>
#include <cstdio>

#include "tools/levels/DifficultyFigures.h"
#include "tools/levels/DrawnLevel.h"
#include "tools/levels/LevelAnalysis.h"
#include "tools/levels/NearRepeats.h"

namespace {
constexpr int kBlock = DifficultyFigures::kBlock;

// Rounds to two decimals, so a figure just short of its limit can print as the limit: a trend of
// 0.597 reads "0.60, below 0.60".
std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string Level(const CatalogueCheck::Table& table, size_t index) {
  return std::string(table.targets->key) + " level " + std::to_string(index + 1);
}

// A drawn level is kept as drawn, routes and choices and all.
bool Drawn(const CatalogueCheck::Table& table, size_t index) {
  // Drawn ids count from 1 and table positions from 0, hence the id - 1.
  for (const DrawnLevel& drawn : DrawnLevel::All())
    if (drawn.pack == table.targets->key && static_cast<size_t>(drawn.id - 1) == index) return true;
  return false;
}

int Tiles(const CatalogueEntry& e) {
  int tiles = 0;
  for (int32_t code : e.codes) tiles += code != 0;
  return tiles;
}

// Takes levels[i] as the analysis of table.entries[i]. Drawn levels drop out before the tests, so
// they don't count towards medium's total either.
void CheckLevels(const CatalogueCheck::Table& table, std::span<const LevelAnalysis> levels,
                 std::vector<std::string>& faults) {
  const std::string key = table.targets->key;
  int withoutChoice = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelAnalysis& a = levels[i];
    if (Drawn(table, i)) continue;
    if (a.routes != 1)
      faults.push_back(Level(table, i) + ": " + std::to_string(a.routes) +
                       (a.routes == LevelAnalysis::kRouteCap ? " or more" : "") + " routes, not one");
    if (a.liveChoices > 0) continue;
    ++withoutChoice;
    const int offPath = Tiles(table.entries[i]) - a.routeTiles;
    const bool early = key == "beginner" && i < static_cast<size_t>(ClimbCheck::kEarlyLevels);
    // Medium is judged by its total after the loop. Elsewhere, 14 tiles with a route of 12 leave
    // two for a wrong branch, so a missing choice is a fault; 13 tiles leave one and the level
    // passes.
    if (!early && offPath >= 2 && key != "medium")
      faults.push_back(Level(table, i) + ": no live choice with " + std::to_string(offPath) + " off-path tiles");
  }
  // None is as much a fault as two, and a medium level counts here however few off-path tiles it
  // has.
  if (key == "medium" && withoutChoice != 1)
    faults.push_back("medium: " + std::to_string(withoutChoice) + " levels without a live choice, not one");
}

void CheckFlat(const CatalogueCheck::Table& table, std::span<const LevelAnalysis> levels,
               std::vector<std::string>& faults) {
  const size_t n = levels.size();
  // Without levels past the first block there is nothing to compare, and the mean over the rest
  // would divide by zero.
  if (n <= static_cast<size_t>(kBlock)) return;
  auto means = [&](size_t from, size_t to, double& tiles, double& path) {
    tiles = path = 0;
    for (size_t i = from; i < to; ++i) {
      tiles += Tiles(table.entries[i]);
      path += levels[i].routeTiles;
    }
    tiles /= static_cast<double>(to - from);
    path /= static_cast<double>(to - from);
  };
  double restTiles, restPath;
  means(kBlock, n, restTiles, restPath);
  // The last block may be short: 250 levels give 101-200 and 201-250. The mean it is held against
  // includes the block's own levels, so a single later block matches itself.
  for (size_t from = kBlock; from < n; from += kBlock) {
    const size_t to = std::min(n, from + kBlock);
    double tiles, path;
    means(from, to, tiles, path);
    const std::string where =
        std::string(table.targets->key) + ": levels " + std::to_string(from + 1) + "-" + std::to_string(to) + ": mean ";
    if (std::fabs(tiles - restTiles) > ClimbCheck::kHundredMean + 1e-9)
      faults.push_back(where + "tiles " + Fixed(tiles) + ", levels 101-end " + Fixed(restTiles));
    if (std::fabs(path - restPath) > ClimbCheck::kHundredMean + 1e-9)
      faults.push_back(where + "path tiles " + Fixed(path) + ", levels 101-end " + Fixed(restPath));
  }
}

void CheckRise(const CatalogueCheck::Table& table, const DifficultyFigures& f, std::vector<std::string>& faults) {
  const std::string key = table.targets->key;
  if (f.trend < ClimbCheck::kLeastTrend)
    faults.push_back(key + ": difficulty trend by level id " + Fixed(f.trend) + ", below " +
                     Fixed(ClimbCheck::kLeastTrend));
  // Packs whose first hundred holds more tiles than the rest climb in each block.
  if (table.targets->meanTilesFirst100 - table.targets->meanTilesRest > Tolerance::kBlockMean) {
    if (f.trendFirst < ClimbCheck::kLeastTrend)
      faults.push_back(key + ": difficulty trend, levels 1-100, " + Fixed(f.trendFirst) + ", below " +
                       Fixed(ClimbCheck::kLeastTrend));
    if (f.trendRest < ClimbCheck::kLeastTrend)
      faults.push_back(key + ": difficulty trend, levels 101-end, " + Fixed(f.trendRest) + ", below " +
                       Fixed(ClimbCheck::kLeastTrend));
  }
  const std::vector<double>& medians = f.hundredMedians;
  // Neighbours may be equal, so the check after the loop asks for a rise overall: 40, 40, 41
  // passes both, while 40, 40, 40 passes here and fails there.
  for (size_t h = 1; h < medians.size(); ++h)
    if (medians[h] < medians[h - 1])
      faults.push_back(key + ": difficulty median of levels " + std::to_string(h * kBlock + 1) + "-" +
                       std::to_string(std::min<size_t>((h + 1) * kBlock, static_cast<size_t>(f.levels))) + " is " +
                       Fixed(medians[h]) + ", below the hundred before (" + Fixed(medians[h - 1]) + ")");
  if (medians.size() > 1 && medians.back() <= medians.front())
    faults.push_back(key + ": difficulty median of the last hundred " + Fixed(medians.back()) +
                     " is not above the first's " + Fixed(medians.front()));
}
}  // namespace

std::vector<std::string> ClimbCheck::Run(std::span<const CatalogueCheck::Table> tables) {
  std::vector<std::string> faults;
  std::vector<std::vector<LevelAnalysis>> analyses;
  std::vector<NearRepeats::Level> all;
  std::vector<std::string> names;
  for (const CatalogueCheck::Table& table : tables) {
    std::vector<LevelAnalysis> levels;
    for (size_t i = 0; i < table.entries.size(); ++i) {
      levels.push_back(LevelAnalysis::Of(table.entries[i]));
      // The lists all and names must grow in step, because the search returns indices into the
      // first that are used to look up the second.
      all.push_back({&table.entries[i], levels.back().routeMask});
      names.push_back(Level(table, i));
    }
    CheckLevels(table, levels, faults);
    CheckFlat(table, levels, faults);
    analyses.push_back(std::move(levels));
  }
  double previous = 0;
  std::string previousKey;
  for (size_t p = 0; p < tables.size(); ++p) {
    const DifficultyFigures f = DifficultyFigures::Of(tables[p].targets->key, analyses[p]);
    CheckRise(tables[p], f, faults);
    // The pack just before is the measure even if it failed itself: medians 30, 50, 40, 45 report
    // the third pack alone.
    if (p > 0 && f.median <= previous)
      faults.push_back(f.pack + ": difficulty median " + Fixed(f.median) + ", not above " + previousKey + "'s " +
                       Fixed(previous));
    previous = f.median;
    previousKey = f.pack;
  }
  for (const NearRepeat& pair : NearRepeats::Find(all))
    faults.push_back(names[pair.first] + ": nearly repeats " + names[pair.second] +
                     (pair.sameRoute ? " (the same route cells"
                                     : " (shape classes differ in " + std::to_string(pair.differentCells) + " cells") +
                     (pair.mirrored ? ", mirrored)" : ")"));
  return faults;
}
