// The tile rules on their own: open sides at every orientation, the solved
// orientation of every cell code, taps to solve, and the water's walk over a
// small board of plain numbers (no engine, no scene).
#include "game/rules/TileRules.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {
using namespace TileRules;

TEST(TileRules, OpenSidesAtEveryOrientation) {
  const struct {
    Shape shape;
    float angle;
    int sides;
  } cases[] = {
      {Shape::Line, 0, kLeft | kRight},   {Shape::Line, 90, kUp | kDown},   {Shape::Line, 180, kLeft | kRight},
      {Shape::Line, 270, kUp | kDown},    {Shape::Line, 360, kLeft | kRight},
      {Shape::Line, 0.5f, kUp | kDown},  // a straight is read exactly
      {Shape::Bend, 0, kLeft | kDown},    {Shape::Bend, 90, kDown | kRight}, {Shape::Bend, 180, kRight | kUp},
      {Shape::Bend, 270, kUp | kLeft},    {Shape::Bend, 360, kLeft | kDown},
      {Shape::Bend, 359.5f, kLeft | kDown}, {Shape::Bend, 90.5f, kDown | kRight},  // a bend to within a degree
  };
  for (const auto& c : cases) EXPECT_EQ(OpenSides(c.shape, c.angle), c.sides) << static_cast<int>(c.shape) << " " << c.angle;
  EXPECT_THROW(OpenSides(Shape::None, 0), std::logic_error);
  for (int turn = 0; turn < 4; ++turn)
    EXPECT_EQ(OpenSidesAtTurn(Shape::Bend, turn), OpenSides(Shape::Bend, 90.f * static_cast<float>(turn)));
}

TEST(TileRules, EveryCodeHasASolvedOrientationThatOpensItsSolvedSides) {
  const struct {
    int code;
    bool onEnd;
    int sides;
    float angle;
  } cases[] = {
      {1, false, kLeft | kRight, 0}, {1, true, kUp | kDown, 90}, {2, false, kUp | kDown, 90},
      {2, true, kUp | kDown, 90},    {3, false, kDown | kRight, 90}, {4, false, kUp | kRight, 180},
      {5, false, kUp | kLeft, 270},  {6, false, kDown | kLeft, 0},   {6, true, kDown | kLeft, 0},
      {0, false, 0, 0},              {7, false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SolvedSides(c.code, c.onEnd), c.sides) << c.code << " " << c.onEnd;
    EXPECT_EQ(SolvedAngle(c.code, c.onEnd), c.angle) << c.code << " " << c.onEnd;
    if (c.sides) {
      EXPECT_EQ(OpenSides(ShapeOf(c.code), c.angle), c.sides) << c.code;
      EXPECT_EQ(CodeFor(c.sides, c.onEnd), c.code == 2 && c.onEnd ? 1 : c.code) << "a vertical end cell is a 1";
    }
  }
}

TEST(TileRules, TapsToSolveCountQuarterTurnsFromTheShownAngle) {
  const struct {
    int code;
    float angle;
    int taps;
  } cases[] = {
      {5, 270, 0}, {5, 0, 3}, {5, 360, 3}, {5, 180, 1}, {3, 0, 1},
      {1, 180, 0}, {1, 90, 1}, {1, 270, 1},  // 270 -> 360 lies flat
      {2, 0, 1},   {2, 270, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TapsToSolve(c.code, false, c.angle), c.taps) << c.code << " at " << c.angle;
}

// A board of plain open sides; 0 is an empty cell.
struct PlainBoard {
  std::array<int, kCells> open{};
  int source = -1, drain = -1;
  bool HasTile(int cell) const { return open[cell] != 0; }
  int Open(int cell) const { return open[cell]; }
  bool IsSource(int cell) const { return cell == source; }
  bool IsDrain(int cell) const { return cell == drain; }
};

constexpr int At(int column, int row) { return row * kColumns + column; }

TEST(TileRules, TheWalkFollowsJoinedTilesAndStopsWhereTheyBreak) {
  // Down from the source at column 2, along row 6 to column 4, and down to a
  // bend at row 5 that turns away from the path.
  PlainBoard b;
  b.source = At(2, 7);
  b.drain = At(4, 0);
  b.open[At(2, 7)] = kUp | kDown;
  b.open[At(2, 6)] = kUp | kRight;
  b.open[At(3, 6)] = kLeft | kRight;
  b.open[At(4, 6)] = kLeft | kDown;
  b.open[At(4, 5)] = kUp | kRight;
  b.open[At(5, 5)] = kUp | kDown;  // faces away from (4, 5)'s right
  EXPECT_EQ(NextCell(b, At(2, 7), -1), At(2, 6)) << "nothing above the source: the walk goes down";
  EXPECT_EQ(NextCell(b, At(3, 6), At(2, 6)), At(4, 6)) << "never back to where it came from";
  EXPECT_EQ(LastReached(b, At(2, 7)), At(4, 5));
  b.open[At(5, 5)] = kLeft | kDown;
  EXPECT_EQ(LastReached(b, At(2, 7)), At(5, 5));
  b.open[At(3, 6)] = kUp | kDown;  // broken at the second step
  EXPECT_EQ(LastReached(b, At(2, 7)), At(2, 6));
}

TEST(TileRules, TheDrainsOpenBottomCountsAndTheWalkEndsThere) {
  PlainBoard b;
  b.source = At(0, 1);
  b.drain = At(0, 0);
  b.open[At(0, 1)] = kUp | kDown;
  b.open[At(0, 0)] = kUp | kDown;
  EXPECT_EQ(NextCell(b, At(0, 0), At(0, 1)), -1) << "no tile below the drain";
  EXPECT_EQ(LastReached(b, At(0, 1)), At(0, 0));
  EXPECT_TRUE(AnyFacingOpen(kUp | kDown, kUp | kLeft));
  EXPECT_FALSE(AnyFacingOpen(kUp | kLeft, kUp | kLeft));
}

}  // namespace
