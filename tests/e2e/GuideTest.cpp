// The first level's guide as a new player meets it: a hand on a tile that
// needs turning and one line of help, gone at the first tap, back on the next
// visit until the level is passed, and never again after that.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

const std::string kFirst = "--scene Game --pack beginner --level 1 --seed 11";

const nlohmann::json* Named(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

bool Showing(const nlohmann::json& dump) {
  const nlohmann::json* guide = Named(dump, "Guide");
  const nlohmann::json* line = Named(dump, "Guide/Line");
  return guide && (*guide)["showing"].get<bool>() && line && (*line)["active"].get<bool>();
}

TEST(Guide, ShowsOnTheFirstLevelUntilItIsPassedAndGoesAtTheFirstTap) {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  GameRun run("guide");
  const std::vector<Cell> path = TracePath(level);
  auto onPath = [&](Cell at) {
    return std::any_of(path.begin(), path.end(), [&](Cell c) { return c.dx == at.dx && c.dy == at.dy; });
  };
  // The player's first tap: on a tile off the path.
  Cell aside{-1, -1};
  for (int dy = 0; dy < Level::kRows; ++dy)
    for (int dx = 0; dx < Level::kColumns; ++dx)
      if (level.grid[dy][dx] != 0 && !onPath({dx, dy})) aside = {dx, dy};
  ASSERT_GE(aside.dx, 0);

  // A first visit: the hand is on a path tile that still needs turning.
  run.WriteScript("wait 100\ndump " + run.Path("first.json") +
                  "\ntap-object Board/Pipe dx=" + std::to_string(aside.dx) + " dy=" + std::to_string(aside.dy) +
                  "\nwait 5\ndump " + run.Path("tapped.json") + "\n");
  ASSERT_EQ(run.Run(kFirst), 0) << run.stderrText;
  const nlohmann::json first = run.Json("first.json"), tapped = run.Json("tapped.json");
  ASSERT_TRUE(Showing(first));
  EXPECT_EQ((*Named(first, "Guide/Line"))["text"], "Turn the pipes so water runs from the valve to the drain");
  const auto& cell = (*Named(first, "Guide"))["cell"];
  const Cell at{cell[0].get<int>(), cell[1].get<int>()};
  ASSERT_TRUE(onPath(at));
  const Board board = ReadBoard(first);
  EXPECT_GT(TileRules::TapsToSolve(level.grid[at.dy][at.dx], OnEnd(level, at), board.angles.at({at.dx, at.dy})), 0);
  EXPECT_TRUE(Named(first, "Guide/Hand") && (*Named(first, "Guide/Hand"))["active"].get<bool>());
  EXPECT_FALSE(Showing(tapped));
  EXPECT_TRUE(run.Logged("guide: gone at the first tap"));

  // Not passed yet: it comes back. Then the level is passed.
  run.WriteScript("wait 100\ndump " + run.Path("again.json") + "\n" + SolveScript(level, board) + "wait 120\n");
  ASSERT_EQ(run.Run(kFirst), 0) << run.stderrText;
  EXPECT_TRUE(Showing(run.Json("again.json")));
  ASSERT_TRUE(run.Logged("party: level 1 passed"));
  EXPECT_NE(run.Read("data/prefs.json").find("\"guide_done\": 1"), std::string::npos) << run.Read("data/prefs.json");

  // Passed once: never again.
  run.WriteScript("wait 100\ndump " + run.Path("after.json") + "\n");
  ASSERT_EQ(run.Run(kFirst), 0) << run.stderrText;
  EXPECT_FALSE(Showing(run.Json("after.json")));
}

// Runs the first level until the guide shows, gives it `input` (one script
// line) and dumps it five frames later.
void ExpectGoneAfter(const std::string& input, bool saysSo) {
  GameRun run("guide-input");
  run.WriteScript("wait 100\ndump " + run.Path("before.json") + "\n" + input + "\nwait 5\ndump " +
                  run.Path("after.json") + "\n");
  ASSERT_EQ(run.Run(kFirst), 0) << input << "\n" << run.stderrText;
  ASSERT_TRUE(Showing(run.Json("before.json"))) << input;
  EXPECT_FALSE(Showing(run.Json("after.json"))) << input;
  if (saysSo) {
    EXPECT_TRUE(run.Logged("guide: gone at the first tap")) << input;
  }
}

// A player at the keyboard: the first key goes the way the first tap does,
// whether it turns a tile or only moves the focus.
TEST(Guide, GoesAtTheFirstKey) {
  for (const char* key : {"tab", "up", "space"}) ExpectGoneAfter(std::string("key ") + key, true);
}

// A quick mouse click, its press and release between two frames, on a tile
// or on the sky above the board, as a press held over frames does.
TEST(Guide, GoesAtAClickOfOneFrameOnTheBoardOrOffIt) {
  for (const char* click : {"click-object Guide/Hand", "click 80 240"}) ExpectGoneAfter(click, false);
}

TEST(Guide, NoOtherLevelHasOne) {
  for (const char* args : {"--scene Game --pack beginner --level 2", "--scene Game --pack medium --level 1"}) {
    GameRun run("guide-other");
    run.WriteScript("wait 100\ndump " + run.Path("d.json") + "\n");
    ASSERT_EQ(run.Run(args), 0) << run.stderrText;
    EXPECT_FALSE(Showing(run.Json("d.json"))) << args;
    EXPECT_FALSE(run.Logged("guide: shown")) << args;
  }
}

}  // namespace
