// The board's tools played as a player plays them, headless, on beginner 1:
// undo puts a tapped tile back, restart lays the start out again, a hint
// turns a tile, a move, whether or not the ad network has a rewarded ad to
// show (HintsFlowTest: which tile, and what follows), and the level-complete
// panel shows the moves against the fewest possible, which the progress keeps.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "game/levels/World.h"
#include "support/DumpLookup.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

const std::string kLevelOne = "--scene Game --pack beginner --level 1 --seed 11";
// From the launch to beginner 1 through the screens, so the ad manager is up.
const std::string kToLevelOne =
    "wait 1200\n"
    "tap-object PlayButton\nwait 60\n"  // play (skipped after the app-open ad)
    "key back\nwait 60\n"
    "tap-object PlayButton\nwait 240\n"
    "tap-object beginner\nwait 90\n"
    "tap-object LevelButton/Text text=1\nwait 240\n";

std::string TileAt(const std::string& dx, const std::string& dy) {
  return "tap-object Board/Pipe dx=" + dx + " dy=" + dy + "\nwait 40\n";
}

TEST(BoardToolsFlow, UndoPutsATappedTileBackAndRestartLaysTheStartOutAgain) {
  GameRun run("tools-undo");
  auto at = [&](const char* name) { return "dump " + run.Path(std::string(name) + ".json") + "\n"; };
  run.WriteScript("wait 100\n" + at("start") + TileAt("3", "4") + at("tapped") +
                  "tap-object UndoButton\nwait 40\n" + at("undone") + TileAt("3", "4") + TileAt("2", "6") +
                  TileAt("5", "1") + at("moved") + "tap-object RestartButton\nwait 70\n" + at("restarted"));
  ASSERT_EQ(run.Run(kLevelOne), 0) << run.stderrText;
  const Board start = ReadBoard(run.Json("start.json"));
  auto turned = [&](const char* file) {
    int n = 0;
    for (auto [cell, angle] : ReadBoard(run.Json(std::string(file) + ".json")).angles)
      n += angle != start.angles.at(cell);
    return n;
  };
  EXPECT_EQ(turned("tapped"), 1);
  EXPECT_EQ(turned("undone"), 0);
  EXPECT_EQ(turned("moved"), 3);
  EXPECT_EQ(turned("restarted"), 0);
  EXPECT_EQ(Named(run.Json("moved.json"), "Moves")["text"], "Moves 4");
  EXPECT_EQ(Named(run.Json("restarted.json"), "Moves")["text"], "Moves 0");
  EXPECT_FALSE(Named(run.Json("start.json"), "UndoButton")["interactable"].get<bool>());
  EXPECT_TRUE(Named(run.Json("tapped.json"), "UndoButton")["interactable"].get<bool>());
  EXPECT_FALSE(run.Logged("interstitial")) << "a restart shows no ad\n" << run.log;
}

TEST(BoardToolsFlow, AHintTurnsOneTileAndIsAMoveWithOrWithoutARewardedAd) {
  const struct {
    const char* name;
    const char* ads;
    const char* paid;
    bool badge;  // the hint button shows it is paid with an ad
  } cases[] = {
      {"filling", "--ads fill=1,latency=0.2,watch_time=2,auto_close=3", "hint: a rewarded ad pays for it", true},
      {"empty", "--ads fill=0", "hint: no rewarded ad loaded, given anyway", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run(std::string("tools-hint-") + c.name);
    run.WriteScript(kToLevelOne + "dump " + run.Path("before.json") + "\ntap-object HintButton\nwait 300\ndump " +
                    run.Path("after.json") + "\n");
    ASSERT_EQ(run.Run(c.ads), 0) << run.stderrText;
    const Board before = ReadBoard(run.Json("before.json"));
    const Board after = ReadBoard(run.Json("after.json"));
    EXPECT_EQ(Named(run.Json("before.json"), "AdBadge")["active"], c.badge);
    EXPECT_TRUE(run.Logged(c.paid)) << run.log;
    std::smatch hinted;
    ASSERT_TRUE(std::regex_search(run.log, hinted, std::regex(R"(hint: tile \[(\d),(\d)\])"))) << run.log;
    const std::pair<int, int> cell{std::stoi(hinted[1]), std::stoi(hinted[2])};
    EXPECT_NE(after.angles.at(cell), before.angles.at(cell));
    int turned = 0;
    for (auto [at, angle] : after.angles) turned += angle != before.angles.at(at);
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(Named(run.Json("after.json"), "Moves")["text"], "Moves 1") << "a hint is a move";
  }
}

TEST(BoardToolsFlow, ThePanelShowsTheMovesAgainstTheFewestPossibleAndTheProgressKeepsThem) {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  GameRun look("tools-look");
  look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
  ASSERT_EQ(look.Run(kLevelOne), 0) << look.stderrText;
  const std::string solve = SolveScript(level, ReadBoard(look.Json("start.json")));
  int taps = 0;
  for (size_t at = solve.find("tap-object"); at != std::string::npos; at = solve.find("tap-object", at + 1)) ++taps;
  std::smatch fewest;
  ASSERT_TRUE(std::regex_search(look.log, fewest, std::regex("moves: the fewest possible is (\\d+)"))) << look.log;
  ASSERT_LE(std::stoi(fewest[1]), taps);

  GameRun play("tools-panel");
  play.WriteScript("wait 100\n" + solve + "wait 200\ndump " + play.Path("end.json") + "\n");
  ASSERT_EQ(play.Run(kLevelOne), 0) << play.stderrText;
  const std::string summary = std::to_string(taps) + " moves \u2014 best possible " + fewest[1].str();
  EXPECT_EQ(Named(play.Json("end.json"), "MovesResult")["text"], summary);
  EXPECT_EQ(play.Json("data/prefs.json")["moves_beginner_1"], taps);
}

}  // namespace
