// Hints and perfect passes played through the binary, headless, on beginner 1:
// a board passed by hints alone counts a move a hint and keeps its hints; a
// hinted tile is locked (HintLock) against every gesture and undo until the
// level is restarted; a hint paid by a rewarded ad comes once the ad has
// closed; a pass with no hint in the fewest moves reads "Perfect!" and puts a
// PerfectBadge on the level's button in the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/levels/World.h"
#include "game/rules/FewestMoves.h"
#include "support/RunGame.h"

namespace {

const std::string kLevelOne = "--scene Game --pack beginner --level 1 --seed 11";

// A dump's tile: its cell, shape, angle, whether it glows and wears a lock,
// and where it is drawn (canvas units).
struct Tile {
  int dx = 0, dy = 0;
  TileRules::Shape shape = TileRules::Shape::None;
  float angle = 0;
  bool glow = false;
  bool locked = false;
  float cx = 0, cy = 0, size = 0;
  int Cell() const { return dy * TileRules::kColumns + dx; }
  int Open() const { return TileRules::OpenSides(shape, angle); }
};

// The tiles of a dump by cell; a "HintLock" belongs to the tile it is drawn on.
std::map<int, Tile> Tiles(const nlohmann::json& dump) {
  std::map<int, Tile> tiles;
  for (const auto& o : dump["objects"]) {
    if (!o.contains("dx")) continue;
    Tile t;
    t.dx = o["dx"];
    t.dy = o["dy"];
    t.shape = o["kind"] == "LINE" ? TileRules::Shape::Line : TileRules::Shape::Bend;
    t.angle = o["angle"];
    t.glow = o["glow"];
    const auto& r = o["rect"];
    t.size = r[2];
    t.cx = r[0].get<float>() + t.size / 2;
    t.cy = r[1].get<float>() + t.size / 2;
    tiles[t.Cell()] = t;
  }
  for (const auto& o : dump["objects"]) {
    if (o["name"] != "HintLock" || !o["active"].get<bool>()) continue;
    const auto& r = o["rect"];
    const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    int on = 0;
    for (auto& [cell, t] : tiles)
      if (std::abs(x - t.cx) < t.size / 2 && std::abs(y - t.cy) < t.size / 2) {
        t.locked = true;
        ++on;
      }
    EXPECT_EQ(on, 1) << "a lock on one tile";
  }
  return tiles;
}

std::vector<int> Locked(const std::map<int, Tile>& tiles) {
  std::vector<int> cells;
  for (const auto& [cell, t] : tiles)
    if (t.locked) cells.push_back(cell);
  return cells;
}

// What FewestMoves reads of beginner 1 with these tiles, the locked ones held.
FewestMoves::Board Sides(const std::map<int, Tile>& tiles) {
  WorldBeginner pack;
  FewestMoves::Board b;
  b.source = pack.Get(1)->start;
  b.drain = pack.Get(1)->end;
  for (const auto& [cell, t] : tiles) {
    b.shape[static_cast<size_t>(cell)] = t.shape;
    b.open[static_cast<size_t>(cell)] = t.Open();
    b.held[static_cast<size_t>(cell)] = t.locked;
  }
  return b;
}

// The object named `name`, or that has the field `name`.
const nlohmann::json& Named(const nlohmann::json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name || o.contains(name)) return o;
  static const nlohmann::json none;
  ADD_FAILURE() << "no object " << name;
  return none;
}

int Fewest(const std::string& log) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(log, m, std::regex("moves: the fewest possible is (\\d+)"))) << log;
  return m.empty() ? -1 : std::stoi(m[1]);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Plural(int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// The grid's PerfectBadge on level `lvl`'s button is shown, after a run of the level selection.
bool PerfectBadgeShown(GameRun& run, int lvl) {
  run.WriteScript("wait 30\ndump " + run.Path("grid.json") + "\n");
  EXPECT_EQ(run.Run("--scene LevelSelection --pack beginner"), 0) << run.stderrText;
  const nlohmann::json grid = run.Json("grid.json");
  bool inButton = false;
  for (const auto& o : grid["objects"]) {
    const std::string path = o["path"];
    if (path.ends_with("LevelButton/Text")) inButton = o["text"] == std::to_string(lvl);
    if (inButton && path.ends_with("LevelButton/PerfectBadge")) return o["active"].get<bool>();
  }
  ADD_FAILURE() << "no PerfectBadge on level " << lvl;
  return false;
}

TEST(HintsFlow, ABoardPassedByHintsAloneCountsAMoveAHintAndKeepsItsHints) {
  GameRun run("hints-alone");
  std::string script = "wait 100\n";
  for (int i = 0; i < 24; ++i) script += "click-object HintButton\nwait 20\n";  // more than it takes
  run.WriteScript(script + "wait 120\ndump " + run.Path("end.json") + "\nscreenshot " + run.Path("end.png") + "\n");
  ASSERT_EQ(run.Run(kLevelOne), 0) << run.stderrText;
  const int fewest = Fewest(run.log);
  ASSERT_GT(fewest, 2);
  ASSERT_LT(fewest, 24);
  EXPECT_EQ(Count(run.log, "hint: tile"), fewest) << "hints alone pass in the fewest moves";
  const nlohmann::json end = run.Json("end.json");
  EXPECT_EQ(Named(end, "MovesResult")["text"],
            Plural(fewest, "move") + ", " + Plural(fewest, "hint") + " \u2014 best possible " + std::to_string(fewest));
  EXPECT_LE(Named(end, "MovesResult")["rect"][2].get<float>(), 500.f) << "inside the panel's frame";
  EXPECT_EQ(Named(end, "Subtitle")["text"], "Well done!");
  EXPECT_EQ(Locked(Tiles(end)).size(), static_cast<size_t>(fewest));
  const nlohmann::json prefs = run.Json("data/prefs.json");
  EXPECT_EQ(prefs["moves_beginner_1"], fewest);
  EXPECT_EQ(prefs["hints_beginner_1"], fewest);
  EXPECT_FALSE(prefs.contains("perfect_beginner_1"));
  EXPECT_FALSE(PerfectBadgeShown(run, 1));
}

TEST(HintsFlow, AHintedTileStaysLockedThroughUndoAndEveryGestureUntilRestart) {
  GameRun run("hints-lock");
  auto dump = [&](const char* name) { return "dump " + run.Path(std::string(name) + ".json") + "\n"; };
  run.WriteScript("wait 100\n" + dump("start") + "click-object HintButton\nwait 40\n" + dump("hinted") + "screenshot " +
                  run.Path("hinted.png") + "\n" + "click-object UndoButton\nwait 40\n" + dump("undone") +
                  "tap-object HintLock\nwait 40\n"
                  "right-click-object HintLock\nwait 40\n"
                  "drag-object HintLock -60 40 20\nwait 40\n"
                  "press-object HintLock\nwait 45\nrelease-object HintLock\nwait 40\n" +
                  dump("tried") + "click-object RestartButton\nwait 80\n" + dump("restarted"));
  ASSERT_EQ(run.Run(kLevelOne), 0) << run.stderrText;
  const auto start = Tiles(run.Json("start.json")), hinted = Tiles(run.Json("hinted.json"));
  ASSERT_EQ(Locked(hinted).size(), 1u);
  const int cell = Locked(hinted)[0];
  EXPECT_NE(hinted.at(cell).angle, start.at(cell).angle);
  EXPECT_TRUE(hinted.at(cell).glow);
  EXPECT_EQ(Named(run.Json("hinted.json"), "Moves")["text"], "Moves 1") << "a hint is a move";
  const int fewest = Fewest(run.log);
  EXPECT_EQ(FewestMoves::Count(Sides(hinted)), fewest - 1) << "a tile of a cheapest route";
  for (const char* after : {"undone", "tried"}) {
    SCOPED_TRACE(after);
    const auto now = Tiles(run.Json(std::string(after) + ".json"));
    for (const auto& [c, t] : now) EXPECT_EQ(t.angle, hinted.at(c).angle) << "tile " << t.dx << "," << t.dy;
    EXPECT_EQ(Locked(now), std::vector<int>{cell});
    EXPECT_EQ(Named(run.Json(std::string(after) + ".json"), "Moves")["text"], "Moves 1");
  }
  EXPECT_FALSE(Named(run.Json("undone.json"), "UndoButton")["interactable"].get<bool>()) << "nothing to undo";
  const auto restarted = Tiles(run.Json("restarted.json"));
  EXPECT_TRUE(Locked(restarted).empty());
  for (const auto& [c, t] : restarted) EXPECT_EQ(t.angle, start.at(c).angle);
  EXPECT_EQ(Named(run.Json("restarted.json"), "Moves")["text"], "Moves 0");
  EXPECT_EQ(Named(run.Json("restarted.json"), "undoSteps")["hints"], 0);
}

// The simulated network rewards at 2 s of watching and closes the ad at 3 s.
TEST(HintsFlow, AHintARewardedAdPaysForComesOnceTheAdHasClosed) {
  GameRun run("hints-ad");
  auto dump = [&](const char* name) { return "dump " + run.Path(std::string(name) + ".json") + "\n"; };
  run.WriteScript(
      "wait 1200\ntap-object PlayButton\nwait 60\nkey back\nwait 60\ntap-object PlayButton\nwait 240\n"
      "tap-object beginner\nwait 90\ntap-object LevelButton/Text text=1\nwait 240\n" +
      dump("before") + "click-object HintButton\nwait 150\n" + dump("watched") + "wait 60\n" + dump("closed") +
      "screenshot " + run.Path("closed.png") + "\n");
  ASSERT_EQ(run.Run("--ads fill=1,latency=0.2,watch_time=2,auto_close=3"), 0) << run.stderrText;
  ASSERT_TRUE(run.Logged("hint: a rewarded ad pays for it")) << run.log;
  const auto before = Tiles(run.Json("before.json")), watched = Tiles(run.Json("watched.json"));
  for (const auto& [c, t] : watched) EXPECT_EQ(t.angle, before.at(c).angle) << "nothing turns under the ad";
  EXPECT_TRUE(Locked(watched).empty());
  EXPECT_EQ(Named(run.Json("watched.json"), "Moves")["text"], "Moves 0");
  const size_t rewarded = run.log.find("HandleRewardedAdRewarded"), closed = run.log.find("ads: auto-close rewarded"),
               hint = run.log.find("hint: tile");
  ASSERT_NE(rewarded, std::string::npos) << run.log;
  ASSERT_NE(closed, std::string::npos) << run.log;
  EXPECT_LT(rewarded, closed);
  EXPECT_LT(closed, hint) << run.log;
  const auto after = Tiles(run.Json("closed.json"));
  ASSERT_EQ(Locked(after).size(), 1u);
  EXPECT_TRUE(after.at(Locked(after)[0]).glow) << "its glow plays in view";
  EXPECT_EQ(Named(run.Json("closed.json"), "Moves")["text"], "Moves 1");
}

// Lays the cheapest route of the board in one move a tile: a tap for a
// quarter turn counter-clockwise, a right click for one clockwise, a drag
// half round the tile for a half turn.
std::string PerfectScript(const std::map<int, Tile>& tiles, int& moves) {
  std::string script;
  moves = 0;
  for (const FewestMoves::Step& s : FewestMoves::Cheapest(Sides(tiles)).steps) {
    const Tile& t = tiles.at(s.cell);
    int q = 0;
    while (q < 4 && TileRules::OpenSides(t.shape, t.angle + 90.f * static_cast<float>(q)) != s.sides) ++q;
    if (q == 0) continue;
    ++moves;
    const std::string at = "Board/Pipe dx=" + std::to_string(t.dx) + " dy=" + std::to_string(t.dy);
    if (q == 1) {
      script += "tap-object " + at + "\nwait 40\n";
    } else if (q == 3) {
      script += "right-click-object " + at + "\nwait 40\n";
    } else {
      // From above the centre to below it, just to its right: the finger goes most of the way round.
      const float x = t.cx + t.size * 0.05f, r = t.size * 0.45f;
      script += "drag " + std::to_string(x) + " " + std::to_string(t.cy - r) + " " + std::to_string(x) + " " +
                std::to_string(t.cy + r) + " 20\nwait 40\n";
    }
  }
  return script;
}

TEST(HintsFlow, APassWithNoHintInTheFewestMovesIsPerfectOnThePanelAndInTheGrid) {
  GameRun look("perfect-look");
  look.WriteScript("wait 100\ndump " + look.Path("start.json") + "\n");
  ASSERT_EQ(look.Run(kLevelOne), 0) << look.stderrText;
  int moves = 0;
  const std::string solve = PerfectScript(Tiles(look.Json("start.json")), moves);
  ASSERT_EQ(moves, Fewest(look.log));

  GameRun run("perfect");
  run.WriteScript("wait 100\n" + solve + "wait 150\ndump " + run.Path("end.json") + "\nscreenshot " +
                  run.Path("end.png") + "\n");
  ASSERT_EQ(run.Run(kLevelOne), 0) << run.stderrText;
  const nlohmann::json end = run.Json("end.json");
  EXPECT_EQ(Named(end, "Subtitle")["text"], "Perfect!");
  EXPECT_EQ(Named(end, "MovesResult")["text"],
            Plural(moves, "move") + " \u2014 best possible " + std::to_string(moves));
  const nlohmann::json prefs = run.Json("data/prefs.json");
  EXPECT_EQ(prefs["moves_beginner_1"], moves);
  EXPECT_EQ(prefs["hints_beginner_1"], 0);
  EXPECT_EQ(prefs["perfect_beginner_1"], 1);
  EXPECT_TRUE(PerfectBadgeShown(run, 1));
}

}  // namespace
