// The fewest moves on the catalogue's own levels, each from start turns drawn
// as the board draws them: the same as listing every route without a bound,
// never more than turning the solved path's tiles into place, and nothing at
// all for a level laid out as it was made.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/levels/LevelPath.h"
#include "game/levels/PackInfo.h"
#include "game/levels/World.h"
#include "game/rules/FewestMoves.h"
#include "support/MovesCheck.h"

namespace {
using namespace TileRules;

bool OnEnd(const Level& level, int row, int column) {
  return (row == kRows - 1 && column == level.start) || (row == 0 && column == level.end);
}

// The level with every tile at a random quarter turn, or at the turn it was
// made at (`solved`).
MovesCheck::TurnBoard Board(const Level& level, std::mt19937& rng, bool solved) {
  MovesCheck::TurnBoard b;
  b.source = level.start;
  b.drain = level.end;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int32_t code = level.grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
      const size_t cell = static_cast<size_t>(row * kColumns + column);
      b.shape[cell] = ShapeOf(code);
      if (b.shape[cell] == Shape::None) continue;
      const int made = static_cast<int>(SolvedAngle(code, OnEnd(level, row, column)) / 90.f);
      b.turn[cell] = solved ? made : static_cast<int>(rng() % 4);
    }
  return b;
}

// The solved path's tiles not yet open as the path needs them.
int PathTilesOutOfPlace(const Level& level, const MovesCheck::TurnBoard& b) {
  int out = 0;
  const LevelPath trace = LevelPath::Trace(level);  // Cells() views into it
  for (const LevelPath::Cell& c : trace.Cells()) {
    const int32_t code = level.grid[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)];
    out += b.Open(c.row * kColumns + c.column) != SolvedSides(code, OnEnd(level, c.row, c.column));
  }
  return out;
}

TEST(FewestMovesOnLevels, OnEveryLevelItMatchesEveryRouteNeverPassesTheSolvedPathAndIsNoneWhenLaidOut) {
  constexpr unsigned kSeed = 11;
  std::mt19937 rng(kSeed);
  int belowThePath = 0;
  for (const PackInfo& pack : PackInfo::All()) {
    std::unique_ptr<World> world = MakeWorldByKey(pack.key);
    for (int id = 1; id <= world->Count(); ++id) {
      SCOPED_TRACE(std::string(pack.key) + " " + std::to_string(id) + ", seed " + std::to_string(kSeed));
      const Level& level = *world->Get(id);
      const MovesCheck::TurnBoard start = Board(level, rng, false);
      const int moves = FewestMoves::Count(start.Sides());
      ASSERT_GE(moves, 0);
      ASSERT_EQ(moves, MovesCheck::EveryRoute(start.Sides()));
      ASSERT_LE(moves, PathTilesOutOfPlace(level, start));
      ASSERT_EQ(FewestMoves::Count(Board(level, rng, true).Sides()), 0);
      // Only a level with a second route (hard 1, kept as drawn) can have a cheaper way than its path.
      if (moves < PathTilesOutOfPlace(level, start)) {
        EXPECT_EQ(std::string(pack.key) + " " + std::to_string(id), "hard 1");
        ++belowThePath;
      }
    }
  }
  EXPECT_LE(belowThePath, 1);
}

}  // namespace
