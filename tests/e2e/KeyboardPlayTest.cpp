// The whole game without a pointer: from the launch, Tab and Enter reach the
// first level through the home, pack and level screens, the arrows and
// Space solve it, and the level-complete panel's Continue is pressed by key.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

const std::string kArgs = "--ads fill=0 --seed 11";

// The focused object's path in a dump ("" for none).
std::string FocusIn(const nlohmann::json& dump) {
  for (auto& o : dump["objects"])
    if (o["name"] == "FocusFrame" && o["shown"].get<bool>() && o.contains("focus")) return o["focus"];
  return "";
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// How many Tabs after `script` bring the focus to an object whose path ends
// with `name`, found by a run that dumps after each of the first 16; -1 for never.
int TabsTo(const std::string& script, const std::string& name) {
  GameRun probe("keys-" + name);
  std::string s = script;
  for (int i = 1; i <= 16; ++i) s += "key tab\ndump " + probe.Path("tab" + std::to_string(i) + ".json") + "\n";
  probe.WriteScript(s);
  if (probe.Run(kArgs) != 0) return -1;
  for (int i = 1; i <= 16; ++i)
    if (EndsWith(FocusIn(probe.Json("tab" + std::to_string(i) + ".json")), name)) return i;
  return -1;
}

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

TEST(KeyboardPlay, FromTheLaunchToAPassedLevelWithTheKeyboardAlone) {
  std::string script = "wait 1200\n";  // the loading bar has filled: the home screen is up
  for (const char* stop : {"PlayButton", "beginner", "LevelButton"}) {
    const int tabs = TabsTo(script, stop);
    ASSERT_GT(tabs, 0) << "Tab never reaches " << stop;
    script += Repeat("key tab\n", tabs) + "key enter\nwait 240\n";
  }

  GameRun look("keys-look");
  look.WriteScript(script + "dump " + look.Path("board.json") + "\n");
  ASSERT_EQ(look.Run(kArgs), 0) << look.stderrText;
  const nlohmann::json board = look.Json("board.json");
  ASSERT_EQ(board["scene"], "Game");

  // The first arrow brings the focus to the board, on the source's tile:
  // the path's first cell. Then cell by cell along the path.
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  const std::vector<Cell> path = TracePath(level);
  const Board start = ReadBoard(board);
  script += "key up\n";
  for (size_t i = 0; i < path.size(); ++i) {
    const Cell c = path[i];
    if (i > 0) {
      const Cell b = path[i - 1];
      script += c.dx > b.dx ? "key right\n" : c.dx < b.dx ? "key left\n" : c.dy > b.dy ? "key up\n" : "key down\n";
    }
    const int turns = TileRules::TapsToSolve(level.grid[c.dy][c.dx], OnEnd(level, c), start.angles.at({c.dx, c.dy}));
    script += Repeat("key space\nwait 2\n", turns);
  }
  script += "wait 200\n";

  const int tabs = TabsTo(script, "ContinueButton");
  ASSERT_GT(tabs, 0) << "Tab never reaches the panel's Continue";
  GameRun play("keys-play");
  play.WriteScript(script + "dump " + play.Path("solved.json") + "\n" + Repeat("key tab\n", tabs) +
                   "key enter\nwait 240\ndump " + play.Path("after.json") + "\n");
  ASSERT_EQ(play.Run(kArgs), 0) << play.stderrText;
  EXPECT_TRUE(play.Logged("drain reached")) << play.log;
  bool over = false;
  const nlohmann::json solved = play.Json("solved.json"), after = play.Json("after.json");
  for (auto& o : solved["objects"])
    if (o["name"] == "Party") over = o["over"].get<bool>();
  EXPECT_TRUE(over);
  // Continue took the player on: the panel is gone.
  for (auto& o : after["objects"]) EXPECT_FALSE(o["name"] == "GameOverPanel" && o["active"].get<bool>());
}

}  // namespace
