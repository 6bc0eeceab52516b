// A press held still on a tile, as a player who stops to think makes it: once
// moved past the tap distance it is a drag like any other, however long it
// was held first; released where it went down after half a second, it turns
// the tile a quarter clockwise at the release, and shows it is armed from the
// half second on. A quick tap still turns it a quarter counter-clockwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/levels/World.h"
#include "support/LevelSolver.h"
#include "support/RunGame.h"

namespace {

using namespace LevelSolver;

const nlohmann::json& Tile(const nlohmann::json& dump, Cell c) {
  for (auto& o : dump["objects"])
    if (o.contains("dx") && o["dx"] == c.dx && o["dy"] == c.dy) return o;
  throw std::runtime_error("no tile at " + std::to_string(c.dx) + "," + std::to_string(c.dy));
}
bool Armed(const nlohmann::json& dump, Cell c) { return Tile(dump, c).value("armed", false); }
float Angle(const nlohmann::json& dump, Cell c) { return Tile(dump, c)["angle"].get<float>(); }
// Quarter turns counter-clockwise from `from` to `to`, 0 to 3.
int Quarters(float from, float to) { return ((static_cast<int>(std::lround((to - from) / 90)) % 4) + 4) % 4; }

TEST(LongPress, NeverEatsADragAndTurnsClockwiseOnlyAtARelease) {
  WorldBeginner pack;
  const Level& level = *pack.Get(4);
  const std::vector<Cell> path = TracePath(level);
  // Tiles off the solved path: no turn of one can pass the level.
  std::vector<Cell> aside;
  for (int dy = 0; dy < Level::kRows; ++dy)
    for (int dx = 0; dx < Level::kColumns; ++dx)
      if (level.grid[dy][dx] != 0 &&
          std::none_of(path.begin(), path.end(), [&](Cell c) { return c.dx == dx && c.dy == dy; }))
        aside.push_back({dx, dy});
  ASSERT_GE(aside.size(), 3u);
  const Cell dragged = aside[0], held = aside[1], tapped = aside[2];
  auto object = [](Cell c) { return "Board/Pipe dx=" + std::to_string(c.dx) + " dy=" + std::to_string(c.dy); };

  GameRun run("long-press");
  std::string script;
  auto then = [&](const std::string& line) { script += line + "\n"; };
  then("wait 100");
  then("dump " + run.Path("before.json"));
  // Held 0.6 s, then round from above the tile to its left: a quarter turn
  // counter-clockwise by drag, the way no tap or long press turns it.
  then("press-object " + object(dragged));
  then("wait 36");
  then("dump " + run.Path("drag-held.json"));
  then("move-object " + object(dragged) + " 0 -60 3");
  then("move-object " + object(dragged) + " -60 0 6");
  then("dump " + run.Path("drag-moved.json"));
  then("release");
  then("wait 40");
  // Held 0.6 s and released in place.
  then("press-object " + object(held));
  then("wait 36");
  then("dump " + run.Path("held.json"));
  then("release-object " + object(held));
  then("wait 40");
  // A quick tap.
  then("tap-object " + object(tapped));
  then("wait 40");
  then("dump " + run.Path("after.json"));
  run.WriteScript(script);
  ASSERT_EQ(run.Run("--scene Game --pack beginner --level 4 --seed 7"), 0) << run.stderrText;
  const nlohmann::json before = run.Json("before.json"), after = run.Json("after.json");
  const nlohmann::json dragHeld = run.Json("drag-held.json"), dragMoved = run.Json("drag-moved.json");
  const nlohmann::json heldStill = run.Json("held.json");
  auto released = [&](Cell c) {
    return run.Logged("tile [" + std::to_string(c.dx) + "," + std::to_string(c.dy) + "] released at z rotation");
  };

  const struct {
    const char* gesture;
    Cell tile;
    int quarters;  // counter-clockwise, at the end
    bool snapped;  // as a drag's release
  } cases[] = {
      {"held 0.6 s, then dragged a quarter round", dragged, 1, true},
      {"held 0.6 s and released in place", held, 3, false},
      {"tapped", tapped, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Armed(before, c.tile)) << c.gesture;
    EXPECT_EQ(Quarters(Angle(before, c.tile), Angle(after, c.tile)), c.quarters) << c.gesture;
    EXPECT_EQ(released(c.tile), c.snapped) << c.gesture;
    EXPECT_FALSE(Armed(after, c.tile)) << c.gesture;
  }
  // Held still: armed and not turned yet; moved away: no longer armed.
  EXPECT_TRUE(Armed(dragHeld, dragged));
  EXPECT_TRUE(Armed(heldStill, held));
  EXPECT_EQ(Angle(heldStill, held), Angle(before, held));
  EXPECT_FALSE(Armed(dragMoved, dragged));
}

}  // namespace
