// The level analysis on small boards drawn by hand, whose routes, live
// choices and search can be counted on paper, and the pack figures built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levels/DifficultyFigures.h"
#include "tools/levels/LevelAnalysis.h"

namespace {

// A board from its rows drawn top row (7) first, one code per character, '.' empty.
CatalogueEntry Board(int start, int end, const std::vector<std::string>& rows) {
  CatalogueEntry e{start, end, {}};
  for (int drawn = 0; drawn < 8; ++drawn)
    for (int column = 0; column < 6; ++column) {
      const char c = rows[static_cast<size_t>(drawn)][static_cast<size_t>(column)];
      e.codes[(7 - drawn) * 6 + column] = c == '.' ? 0 : c - '0';
    }
  return e;
}

// A corridor down column 0 reached through a bend from the source at column 1;
// the source's other opening faces whatever `right` puts at (7,2) and beyond.
CatalogueEntry BesideTheSource(const std::string& right, const std::string& below) {
  return Board(1, 0, {"35" + right, "2." + below, "2.....", "2.....", "2.....", "2.....", "2.....", "2....."});
}

TEST(LevelAnalysis, HandMadeBoards) {
  const struct {
    const char* name;
    CatalogueEntry board;
    int routes, liveChoices, routeTiles;
    long searchNodes, difficulty;
  } cases[] = {
      // Code 1 joins up and down on the source and drain cells.
      {"a straight corridor",
       Board(3, 3, {"...1..", "...2..", "...2..", "...2..", "...2..", "...2..", "...2..", "...1.."}), 1, 0, 8, 8, 0},
      {"nothing beside the source's bend", BesideTheSource("....", "...."), 1, 0, 9, 9, 0},
      {"a wrong branch of one tile", BesideTheSource("1...", "...."), 1, 0, 9, 10, 1},
      {"a wrong branch of two tiles in a row", BesideTheSource("11..", "...."), 1, 1, 9, 11, 3},
      {"a wrong branch that bends down", BesideTheSource("6...", "2..."), 1, 1, 9, 11, 3},
      {"a bend beside whose only way on is empty", BesideTheSource("6...", "...."), 1, 0, 9, 10, 1},
      // Two ways round: down the left side (the orientations' route) or the right.
      {"two routes", Board(1, 1, {"356...", "2.2...", "2.2...", "2.2...", "2.2...", "2.2...", "2.2...", "465..."}), 2,
       1, 10, 19, 10},
      {"routes counted up to three",
       Board(1, 1, {"366666", "666666", "666666", "666666", "666666", "666666", "666666", "466666"}), 3, 0, 0, 0, 0},
      // The orientations leave the board at (6,0): no route of its own, though the shapes give one.
      {"orientations that break",
       Board(1, 0, {"35....", "1.....", "2.....", "2.....", "2.....", "2.....", "2.....", "2....."}), 1, 0, 0, 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelAnalysis a = LevelAnalysis::Of(c.board);
    EXPECT_EQ(a.routes, c.routes);
    EXPECT_FALSE(a.searchCut);
    if (c.searchNodes == 0) continue;  // the full board: only its routes are known by hand
    EXPECT_EQ(a.liveChoices, c.liveChoices);
    EXPECT_EQ(a.routeTiles, c.routeTiles);
    EXPECT_EQ(a.searchNodes, c.searchNodes);
    EXPECT_EQ(a.difficulty, c.difficulty);
  }
}

TEST(LevelAnalysis, TheRouteMaskHoldsTheRouteCells) {
  const LevelAnalysis a = LevelAnalysis::Of(BesideTheSource("11..", "...."));
  uint64_t expected = uint64_t{1} << (7 * 6 + 1);
  for (int row = 0; row < 8; ++row) expected |= uint64_t{1} << (row * 6);
  EXPECT_EQ(a.routeMask, expected);
}

TEST(DifficultyFigures, MedianAndTrendByOrder) {
  const struct {
    std::vector<double> values;
    double median, trend;
  } cases[] = {
      {{}, 0, 0},        {{3, 1, 2}, 2, -0.5},          {{1, 2, 3, 4}, 2.5, 1}, {{4, 3, 2, 1}, 2.5, -1},
      {{5, 5, 5}, 5, 0}, {{1, 1, 2, 2}, 1.5, 0.894427},  // ties share their mean rank
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DifficultyFigures::Median(c.values), c.median);
    EXPECT_NEAR(DifficultyFigures::TrendByOrder(c.values), c.trend, 1e-6);
  }
}

TEST(DifficultyFigures, CountsMediansAndBlocks) {
  std::vector<LevelAnalysis> levels(250);
  for (size_t i = 0; i < levels.size(); ++i) {
    levels[i].difficulty = static_cast<long>(i);  // climbs all the way
    levels[i].routes = i < 7 ? 2 : 1;
    levels[i].liveChoices = i % 2 ? 1 : 0;
  }
  const DifficultyFigures f = DifficultyFigures::Of("test", levels);
  EXPECT_EQ(f.moreThanOneRoute, 7);
  EXPECT_EQ(f.noLiveChoice, 125);
  EXPECT_DOUBLE_EQ(f.median, 124.5);
  EXPECT_DOUBLE_EQ(f.trend, 1);
  EXPECT_DOUBLE_EQ(f.trendFirst, 1);
  EXPECT_DOUBLE_EQ(f.trendRest, 1);
  EXPECT_EQ(f.hundredMedians, (std::vector<double>{49.5, 149.5, 224.5}));
}

}  // namespace
