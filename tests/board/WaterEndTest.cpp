// Where the water's walk ends and what shows there: a pass only through the
// drain's open bottom, the spray out of the open end of the last tile whatever
// side the water came in by, and no water drawn while the valve is shut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ParticleEmitter.h"
#include "support/BoardFixture.h"

namespace {

class WaterEndTest : public BoardFixture {
 protected:
  int WetTiles() {
    int wet = 0;
    for (Pipe* p : t->FindObjectsOfType<Pipe>()) wet += p->WaterShown();
    return wet;
  }
  // A finished turn, as Pipe::MoveToAngle ends one, with the water running.
  void Evaluate() {
    party->shouldFlow = true;
    party->UpdateWater();
    party->StartFlowing();
  }
};

struct Angle {
  int dx, dy;
  float angle;
};

// ------------------------------------------------------------ the drain

struct DrainCase {
  const char* name;
  std::vector<std::string> rows;
  int start, end;
  std::vector<Angle> angles;
  bool passes;
  Vec2 aim;  // where the spray points when it does not pass
};

const DrainCase kDrainCases[] = {
    // Column 2 straight down to a drain in row 0.
    {"a straight drain entered from above, open below",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..1..."},
     2,
     2,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 90}},
     true,
     {}},
    {"a bent drain entered from above, turned left",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..5..."},
     2,
     2,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 270}},
     false,
     {-1, 0}},
    {"a bent drain entered from above, turned right",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..4..."},
     2,
     2,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 180}},
     false,
     {1, 0}},
    // Column 2 down to row 0, then right into the drain at column 3.
    {"a bent drain entered from the left, open below",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..46.."},
     2,
     3,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 180}, {3, 0, 0}},
     true,
     {}},
    {"a bent drain entered from the left, turned up",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..45.."},
     2,
     3,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 180}, {3, 0, 270}},
     false,
     {0, 1}},
    {"a straight drain entered from the left, lying across",
     {"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..41.."},
     2,
     3,
     {{2, 7, 90}, {2, 6, 90}, {2, 5, 90}, {2, 4, 90}, {2, 3, 90}, {2, 2, 90}, {2, 1, 90}, {2, 0, 180}, {3, 0, 0}},
     false,
     {1, 0}},
    // The same from the right: column 4 down, then left into the drain at column 3.
    {"a bent drain entered from the right, turned up",
     {"....1.", "....2.", "....2.", "....2.", "....2.", "....2.", "....2.", "...45."},
     4,
     3,
     {{4, 7, 90}, {4, 6, 90}, {4, 5, 90}, {4, 4, 90}, {4, 3, 90}, {4, 2, 90}, {4, 1, 90}, {4, 0, 270}, {3, 0, 180}},
     false,
     {0, 1}},
    {"a bent drain entered from the right, open below",
     {"....1.", "....2.", "....2.", "....2.", "....2.", "....2.", "....2.", "...35."},
     4,
     3,
     {{4, 7, 90}, {4, 6, 90}, {4, 5, 90}, {4, 4, 90}, {4, 3, 90}, {4, 2, 90}, {4, 1, 90}, {4, 0, 270}, {3, 0, 90}},
     true,
     {}},
};

TEST_F(WaterEndTest, APassOnlyThroughTheDrainsOpenBottomOtherwiseTheSprayAtTheDrain) {
  for (const DrainCase& c : kDrainCases) {
    SCOPED_TRACE(c.name);
    LoadRows(c.rows, c.start, c.end);
    for (const Angle& a : c.angles) SetAngle(a.dx, a.dy, a.angle);
    const bool overBefore = party->over;  // the random start may have passed already
    Evaluate();
    Pipe* drain = At(c.end, 0);
    ASSERT_EQ(party->GetLast(At(c.start, 7), nullptr), drain) << "the walk reaches the drain tile";
    EXPECT_EQ(party->fullyConnected, c.passes);
    EXPECT_EQ(Spray()->IsPlaying(), !c.passes);
    if (!c.passes) {
      t.Frames(1);  // a pass would start the level end here
      EXPECT_EQ(party->over, overBefore);
      EXPECT_NEAR(SprayAt().x, drain->gameObject().Position().x + 0.6f * c.aim.x, 1e-5);
      EXPECT_NEAR(SprayAt().y, drain->gameObject().Position().y + 0.6f * c.aim.y, 1e-5);
      EXPECT_EQ(Spray()->direction.x, c.aim.x);
      EXPECT_EQ(Spray()->direction.y, c.aim.y);
    }
  }
}

// ------------------------------------------------------------ the spray

enum class From { Above, Left, Right, Below, SourceAlone };

const char* Name(From f) {
  switch (f) {
    case From::Above: return "from above";
    case From::Left: return "from the left";
    case From::Right: return "from the right";
    case From::Below: return "from below";
    case From::SourceAlone: return "the source alone";
  }
  return "?";
}

// A short path that brings the water into the tile under test (`x`, at
// `at`) from one side, with nothing beyond its other sides; the drain sits
// out of the way at column 5 of row 0.
struct Approach {
  From from;
  std::vector<std::string> rows;  // 'x' marks the tile under test
  int start;
  std::vector<Angle> angles;  // the tiles that lead the water in
  int atX, atY;
};

const Approach kApproaches[] = {
    {From::Above,
     {"..1...", "..x...", "......", "......", "......", "......", "......", ".....1"},
     2,
     {{2, 7, 90}},
     2,
     6},
    {From::Left,
     {".4x...", "......", "......", "......", "......", "......", "......", ".....1"},
     1,
     {{1, 7, 180}},
     2,
     7},
    {From::Right,
     {"..x5..", "......", "......", "......", "......", "......", "......", ".....1"},
     3,
     {{3, 7, 270}},
     2,
     7},
    {From::Below,
     {".1x...", ".45...", "......", "......", "......", "......", "......", ".....1"},
     1,
     {{1, 7, 90}, {1, 6, 180}, {2, 6, 270}},
     2,
     7},
    {From::SourceAlone, {"..x...", "......", "......", "......", "......", "......", "......", ".....1"}, 2, {}, 2, 7},
};

struct TileAngle {
  Pipe::Kind kind;
  float angle;
  int open;  // its open sides at that angle
};

const TileAngle kTiles[] = {
    {Pipe::Kind::LINE, 0, TileRules::kLeft | TileRules::kRight},
    {Pipe::Kind::LINE, 90, TileRules::kUp | TileRules::kDown},
    {Pipe::Kind::LINE, 180, TileRules::kLeft | TileRules::kRight},
    {Pipe::Kind::LINE, 270, TileRules::kUp | TileRules::kDown},
    {Pipe::Kind::LINE, 360, TileRules::kLeft | TileRules::kRight},
    {Pipe::Kind::ANGLE, 0, TileRules::kLeft | TileRules::kDown},
    {Pipe::Kind::ANGLE, 90, TileRules::kDown | TileRules::kRight},
    {Pipe::Kind::ANGLE, 180, TileRules::kRight | TileRules::kUp},
    {Pipe::Kind::ANGLE, 270, TileRules::kUp | TileRules::kLeft},
    {Pipe::Kind::ANGLE, 360, TileRules::kLeft | TileRules::kDown},
};

// The side the water comes in by.
int Entry(From f) {
  switch (f) {
    case From::Above: return TileRules::kUp;
    case From::Left: return TileRules::kLeft;
    case From::Right: return TileRules::kRight;
    case From::Below: return TileRules::kDown;
    case From::SourceAlone: return TileRules::kUp;  // from outside, over the source's top
  }
  return 0;
}

Vec2 Out(int side) {
  switch (side) {
    case TileRules::kLeft: return {-1, 0};
    case TileRules::kRight: return {1, 0};
    case TileRules::kUp: return {0, 1};
    default: return {0, -1};
  }
}

TEST_F(WaterEndTest, TheSprayLeavesTheLastTileByItsOpenEndWhicheverSideTheWaterCameIn) {
  int cases = 0;
  for (const Approach& a : kApproaches)
    for (const TileAngle& tile : kTiles) {
      const int entry = Entry(a.from);
      if (!(tile.open & entry)) continue;  // the water does not come in
      const int exit = tile.open & ~entry;
      SCOPED_TRACE(std::string(Name(a.from)) + ", " + (tile.kind == Pipe::Kind::LINE ? "straight" : "bend") + " at " +
                   std::to_string(static_cast<int>(tile.angle)));
      std::vector<std::string> rows = a.rows;
      for (std::string& r : rows)
        for (char& ch : r)
          if (ch == 'x') ch = tile.kind == Pipe::Kind::LINE ? '1' : '3';
      LoadRows(rows, a.start, 5);
      for (const Angle& lead : a.angles) SetAngle(lead.dx, lead.dy, lead.angle);
      SetAngle(a.atX, a.atY, tile.angle);
      Evaluate();
      Pipe* end = At(a.atX, a.atY);
      ASSERT_EQ(party->GetLast(At(a.start, 7), nullptr), end);
      EXPECT_FALSE(party->fullyConnected);
      EXPECT_TRUE(Spray()->IsPlaying());
      const Vec2 aim = Out(exit);
      EXPECT_EQ(Spray()->direction.x, aim.x);
      EXPECT_EQ(Spray()->direction.y, aim.y);
      EXPECT_NEAR(SprayAt().x, end->gameObject().Position().x + 0.6f * aim.x, 1e-5);
      EXPECT_NEAR(SprayAt().y, end->gameObject().Position().y + 0.6f * aim.y, 1e-5);
      EXPECT_TRUE(end->WaterShown());
      ++cases;
    }
  EXPECT_EQ(cases, 24);  // each approach meets each kind open toward it at two or three angles
}

// ------------------------------------------------------------ the valve

TEST_F(WaterEndTest, WithTheValveClosedNoTileShowsWaterAndNoSprayRunsUntilItOpensAgain) {
  Load(BeginnerOne());
  Solve(BeginnerOne());
  SetAngle(3, 0, 0);  // the path stops short of the drain: the spray runs
  party->UpdateWater();
  t.Frames(92);  // past the middle of the valve's opening
  ASSERT_TRUE(party->shouldFlow);
  party->UpdateWater();
  party->StartFlowing();
  ASSERT_GT(WetTiles(), 0);
  ASSERT_TRUE(Spray()->IsPlaying());

  const Vec2 valve = t->WorldToScreen(t->Find("valve")->Position());
  t.Press(valve);
  t.Frames(1);
  t.Release(valve);
  t.Frames(100);  // past the middle of the closing
  ASSERT_FALSE(party->shouldFlow);
  EXPECT_EQ(WetTiles(), 0);
  EXPECT_FALSE(Spray()->IsPlaying());

  // A turn while it is shut redraws the water: still none, and no spray.
  At(0, 7)->TurnCounterClock();
  t.Frames(40);
  EXPECT_EQ(WetTiles(), 0);
  EXPECT_FALSE(Spray()->IsPlaying());

  t.Press(valve);
  t.Frames(1);
  t.Release(valve);
  t.Frames(100);
  ASSERT_TRUE(party->shouldFlow);
  EXPECT_GT(WetTiles(), 0);
  EXPECT_TRUE(Spray()->IsPlaying());
}

}  // namespace
