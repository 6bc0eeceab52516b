// Plays beginner level 1 the way a player would: looks at the board, taps each
// tile of the solved path until it lies right, and watches the water arrive.
#include <gtest/gtest.h>

#include <map>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

// Two separate runs share the pack, level and seed. The first only reads how the board lies, and
// the second plays taps worked out from that reading, so a different seed in either would make the
// taps wrong.
TEST(SolveFirstLevel, TurningThePathTilesIntoPlaceLetsTheWaterReachTheDrain) {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  std::vector<Cell> path = TracePath(level);
  // These 19 cells must agree with the 19 tiles the log line counts further down.
  ASSERT_EQ(path.size(), 19u);

  GameRun look("solve-look");
  look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
  ASSERT_EQ(look.Run("--scene Game --pack beginner --level 1 --seed 11"), 0) << look.stderrText;
  const Board board = ReadBoard(look.Json("start.json"));
  ASSERT_EQ(board.angles.size(), 21u);

  std::string script = "wait 100\n" + SolveScript(level, board);
  GameRun play("solve-play");
  play.WriteScript(script + "wait 40\ndump " + play.Path("end.json") + "\n");
  ASSERT_EQ(play.Run("--scene Game --pack beginner --level 1 --seed 11"), 0) << play.stderrText;

  EXPECT_TRUE(play.Logged("water: 19 tiles, drain reached")) << play.log;
  std::map<std::pair<int, int>, bool> water;
  const nlohmann::json end = play.Json("end.json");
  // Objects without "dx" are no tiles and are skipped. The lookups below use at(), which throws
  // for a cell that was not dumped, so an absent tile can't pass as a dry one.
  for (auto& o : end["objects"])
    if (o.contains("dx")) water[{o["dx"].get<int>(), o["dy"].get<int>()}] = o["water"].get<bool>();
  for (Cell c : path) EXPECT_TRUE(water.at({c.dx, c.dy})) << "no water in [" << c.dx << "," << c.dy << "]";
  EXPECT_FALSE(water.at({0, 7}));
  EXPECT_FALSE(water.at({5, 1}));
  for (auto& o : end["objects"]) {
    if (o["name"] == "Party") {
      EXPECT_TRUE(o["over"].get<bool>());
    }
  }
}

}  // namespace
