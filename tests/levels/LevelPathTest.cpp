// Tracing the solved path of a grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LevelPath.h"
#include "game/levels/World.h"

namespace {

using Codes = std::array<int32_t, 48>;

// Rows drawn top first, as a player sees the board: "ABCDEF" per row, '.' for empty.
Codes FromDrawing(const std::vector<std::string>& topFirst) {
  // The caller must supply at least eight strings of six characters, since the indexing below is
  // unchecked.
  Codes codes{};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 6; ++column) {
      // Grid row 0 is the bottom of the board while the drawing starts at the top, so the rows are
      // flipped: the first string fills row 7, and its column 4 lands at index 7 * 6 + 4 = 46.
      const char c = topFirst[static_cast<size_t>(7 - row)][static_cast<size_t>(column)];
      // A dot needs its own case, because '.' - '0' would give -2 rather than the empty code 0.
      codes[static_cast<size_t>(row * 6 + column)] = c == '.' ? 0 : c - '0';
    }
  return codes;
}

TEST(LevelPath, FollowsTheFirstBeginnerLevel) {
  WorldBeginner world;
  const LevelPath path = LevelPath::Trace(*world.Get(1));
  ASSERT_TRUE(path.Reached()) << path.Reason();
  // Pairs are row then column, from the source in row 7 to the drain in row 0.
  const std::vector<std::pair<int, int>> expected = {{7, 4}, {6, 4}, {6, 3}, {7, 3}, {7, 2}, {6, 2}, {5, 2},
                                                     {5, 3}, {4, 3}, {3, 3}, {3, 4}, {2, 4}, {2, 3}, {2, 2},
                                                     {1, 2}, {1, 3}, {0, 3}, {0, 4}, {0, 5}};
  // The lengths must agree before the loop compares tile by tile, so a mismatch ends the test
  // here.
  ASSERT_EQ(path.length, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(path.cells[i].row, expected[i].first) << "tile " << i;
    EXPECT_EQ(path.cells[i].column, expected[i].second) << "tile " << i;
  }
  EXPECT_EQ(path.upwardSteps, 1);  // (6,3) up to (7,3)
}

// The second argument says whether the tile is the source or the drain. Code 1 lies across inside
// the board but stands upright at an end, where the path has to enter from above or leave below.
TEST(LevelPath, StraightsJoinUpAndDownOnlyAtTheEnds) {
  const int lr = LevelPath::kLeft | LevelPath::kRight, ud = LevelPath::kUp | LevelPath::kDown;
  EXPECT_EQ(LevelPath::SolvedSides(1, false), lr);
  EXPECT_EQ(LevelPath::SolvedSides(1, true), ud);
  EXPECT_EQ(LevelPath::SolvedSides(2, false), ud);
  EXPECT_EQ(LevelPath::SolvedSides(2, true), ud);
  EXPECT_EQ(LevelPath::SolvedSides(3, false), LevelPath::kDown | LevelPath::kRight);
  EXPECT_EQ(LevelPath::SolvedSides(4, false), LevelPath::kUp | LevelPath::kRight);
  EXPECT_EQ(LevelPath::SolvedSides(5, false), LevelPath::kUp | LevelPath::kLeft);
  EXPECT_EQ(LevelPath::SolvedSides(6, true), LevelPath::kDown | LevelPath::kLeft);
  // Codes outside 1 to 6 open no side, so no path can pass through them.
  for (int32_t none : {0, 7, -1, 100}) EXPECT_EQ(LevelPath::SolvedSides(none, false), 0);
}

TEST(LevelPath, ReportsWhereATraceStops) {
  const struct {
    const char* name;
    int start, end;
    std::vector<std::string> drawing;
    LevelPath::Outcome outcome;
    // Tiles joined before the trace stopped; the cell that breaks it is not counted. With a gap in
    // row 4, rows 7, 6 and 5 give 3, while a source that is closed above gives 0.
    int length;
  } cases[] = {
      {"straight down column 2", 2, 2,
       {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..1..."}, LevelPath::Outcome::Reached, 8},
      {"along the top row then down", 1, 3,
       {".4163.", "...2..", "...2..", "...2..", "...2..", "...2..", "...2..", "...1.."}, LevelPath::Outcome::Reached, 10},
      {"empty source", 2, 2,
       {"......", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..1..."},
       LevelPath::Outcome::SourceClosed, 0},
      {"source without a top", 2, 2,
       {"..3...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..1..."},
       LevelPath::Outcome::SourceClosed, 0},
      {"a gap in the column", 2, 2,
       {"..1...", "..2...", "..2...", "......", "..2...", "..2...", "..2...", "..1..."}, LevelPath::Outcome::Broken, 3},
      {"a code 1 mid-column lies across", 2, 2,
       {"..1...", "..2...", "..1...", "..2...", "..2...", "..2...", "..2...", "..1..."}, LevelPath::Outcome::Broken, 2},
      {"drain in the wrong column", 2, 3,
       {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2..."},
       LevelPath::Outcome::LeavesBoard, 8},
      {"runs off the right edge", 5, 0,
       {".....4", "......", "......", "......", "......", "......", "......", "1....."},
       LevelPath::Outcome::LeavesBoard, 1},
      {"bad start column", 6, 0, {"......", "......", "......", "......", "......", "......", "......", "......"},
       LevelPath::Outcome::BadColumns, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Codes codes = FromDrawing(c.drawing);
    const LevelPath path = LevelPath::Trace(c.start, c.end, codes);
    EXPECT_EQ(path.outcome, c.outcome) << path.Reason();
    EXPECT_EQ(path.length, c.length);
    // The reason is empty exactly when the drain was reached, so each failing outcome must come
    // with a text.
    EXPECT_EQ(path.Reached(), std::string(path.Reason()).empty());
  }
}

TEST(LevelPath, CountsUpwardSteps) {
  // Along row 7, down column 4, a step up from (3,3) to (4,3), then down column 1.
  const Codes codes = FromDrawing({".4116.", "....2.", "....2.", ".3162.", ".2.45.", ".2....", ".2....", ".1...."});
  const LevelPath path = LevelPath::Trace(1, 1, codes);
  ASSERT_TRUE(path.Reached()) << path.Reason();
  // Four tiles in row 7, four down column 4, then (3,3), (4,3) and (4,2), and five down column 1
  // make 16.
  EXPECT_EQ(path.length, 16);
  EXPECT_EQ(path.upwardSteps, 1);
  // Index 9 is the tenth tile, the one the upward step from (3,3) lands on.
  EXPECT_EQ(path.cells[9].row, 4);
  EXPECT_EQ(path.cells[9].column, 3);
}

}  // namespace
