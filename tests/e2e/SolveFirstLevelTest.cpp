// Plays beginner level 1 the way a player would: looks at the board, taps each
// tile of the solved path until it lies right, and watches the water arrive.
#include <gtest/gtest.h>

#include <map>

#include "game/levels/World.h"
#include "support/RunGame.h"

namespace {

struct Cell {
  int dx, dy;
};

// The solved path of a level, from the source down to the drain, by the
// openings its codes have in their solved layout.
std::vector<Cell> TracePath(const Level& level) {
  enum { L = 1, R = 2, U = 4, D = 8 };
  auto sides = [&](int dx, int dy) {
    bool end = (dy == 7 && dx == level.start) || (dy == 0 && dx == level.end);
    switch (level.grid[dy][dx]) {
      case 1: return end ? U | D : L | R;
      case 2: return U | D;
      case 3: return D | R;
      case 4: return U | R;
      case 5: return U | L;
      case 6: return D | L;
    }
    return 0;
  };
  std::vector<Cell> path{{level.start, 7}};
  int from = U;
  while (path.size() < 49) {
    Cell c = path.back();
    int out = sides(c.dx, c.dy) & ~from;
    if (c.dy == 0 && c.dx == level.end && out == D) break;
    Cell n = out == L ? Cell{c.dx - 1, c.dy} : out == R ? Cell{c.dx + 1, c.dy} : out == U ? Cell{c.dx, c.dy + 1}
                                                                                    : Cell{c.dx, c.dy - 1};
    from = out == L ? R : out == R ? L : out == U ? D : U;
    path.push_back(n);
  }
  return path;
}

float SolvedAngle(const Level& level, Cell c) {
  bool end = (c.dy == 7 && c.dx == level.start) || (c.dy == 0 && c.dx == level.end);
  switch (level.grid[c.dy][c.dx]) {
    case 1: return end ? 90.f : 0.f;
    case 2: return 90.f;
    case 3: return 90.f;
    case 4: return 180.f;
    case 5: return 270.f;
    default: return 0.f;
  }
}

std::string CanvasOf(Cell c) {
  return std::to_string(60 + 120 * c.dx) + " " + std::to_string(1060 - 120 * c.dy);
}

TEST(SolveFirstLevel, TurningThePathTilesIntoPlaceLetsTheWaterReachTheDrain) {
  WorldBeginner pack;
  const Level& level = *pack.Get(1);
  std::vector<Cell> path = TracePath(level);
  ASSERT_EQ(path.size(), 19u);

  GameRun look("solve-look");
  look.WriteScript("wait 2\ndump " + look.Path("start.json") + "\n");
  ASSERT_EQ(look.Run("--scene Game --pack beginner --level 1 --seed 11"), 0) << look.stderrText;
  std::map<std::pair<int, int>, float> angles;
  const nlohmann::json start = look.Json("start.json");
  for (auto& o : start["objects"])
    if (o.contains("dx")) angles[{o["dx"].get<int>(), o["dy"].get<int>()}] = o["angle"].get<float>();
  ASSERT_EQ(angles.size(), 21u);

  std::string script = "wait 100\n";
  for (Cell c : path) {
    float angle = angles.at({c.dx, c.dy});
    bool straight = level.grid[c.dy][c.dx] <= 2;
    int taps = 0;
    for (; taps < 4; ++taps, angle = angle + 90 > 360 ? angle + 90 - 360 : angle + 90) {
      float want = SolvedAngle(level, c);
      float period = straight ? 180.f : 360.f;
      if (std::fmod(std::fmod(angle - want, period) + period, period) == 0) break;
    }
    for (int i = 0; i < taps; ++i) script += "tap " + CanvasOf(c) + "\nwait 2\n";
  }
  GameRun play("solve-play");
  play.WriteScript(script + "wait 40\ndump " + play.Path("end.json") + "\n");
  ASSERT_EQ(play.Run("--scene Game --pack beginner --level 1 --seed 11"), 0) << play.stderrText;

  EXPECT_TRUE(play.Logged("water: 19 tiles, drain reached")) << play.log;
  std::map<std::pair<int, int>, bool> water;
  const nlohmann::json end = play.Json("end.json");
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
