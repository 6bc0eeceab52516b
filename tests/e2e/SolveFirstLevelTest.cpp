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

// Once the water is at the drain the board is done: a tap on a tile and
// Space on the focused one (the first arrow puts the focus on the board)
// turn nothing, in the second before the level-complete panel comes.
TEST(SolveFirstLevel, APassedBoardTurnsNoTileByTapOrKey) {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  const std::string args = "--scene Game --pack beginner --level 1 --seed 11";
  GameRun run("solve-passed");
  run.WriteScript("wait 100\ndump " + run.Path("start.json") + "\n");
  ASSERT_EQ(run.Run(args), 0) << run.stderrText;
  const std::string solve = "wait 100\n" + SolveScript(level, ReadBoard(run.Json("start.json")));

  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"a tap on a tile off the path", "tap-object Board/Pipe dx=0 dy=7\n"},
      {"a tap on the source's tile", "tap-object Board/Pipe dx=" + std::to_string(level.start) + " dy=7\n"},
      {"Space on the focused tile", "key up\nkey space\n"},
      {"Shift+Space on the focused tile", "key up\nkey shift+space\n"},
  };
  for (const auto& c : cases) {
    run.WriteScript(solve + "wait 6\ndump " + run.Path("passed.json") + "\n" + c.input + "wait 4\ndump " +
                    run.Path("after.json") + "\n");
    ASSERT_EQ(run.Run(args), 0) << c.what << "\n" << run.stderrText;
    const nlohmann::json passed = run.Json("passed.json"), after = run.Json("after.json");
    for (const nlohmann::json* d : {&passed, &after})
      for (auto& o : (*d)["objects"]) {
        if (o["name"] == "Party") {
          ASSERT_TRUE(o["over"].get<bool>()) << c.what;
        }
        ASSERT_EQ(o["path"].get<std::string>().find("GameOver"), std::string::npos) << c.what << ": the panel is up";
      }
    EXPECT_EQ(ReadBoard(after).angles, ReadBoard(passed).angles) << c.what;
  }
}

}  // namespace
