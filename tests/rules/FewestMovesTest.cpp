// The fewest moves against slow, plain counts: on small boards, every
// orientation of every tile under the water's real walk; a few boards by hand
// where the answer is known.
#include "game/rules/FewestMoves.h"

#include <gtest/gtest.h>

#include <random>

#include "support/MovesCheck.h"

namespace {
using namespace TileRules;
using MovesCheck::TurnBoard;

int Cell(int column, int row) { return row * kColumns + column; }

// A straight down column `column`: every tile a straight, turned `turn`.
TurnBoard Column(int column, int turn) {
  TurnBoard b;
  for (int row = 0; row < kRows; ++row) {
    b.shape[static_cast<size_t>(Cell(column, row))] = Shape::Line;
    b.turn[static_cast<size_t>(Cell(column, row))] = turn;
  }
  b.source = b.drain = column;
  return b;
}

TEST(FewestMoves, BoardsByHand) {
  TurnBoard solved = Column(2, 1);  // upright: the water runs straight down
  TurnBoard across = Column(2, 0);  // every straight across: each must turn
  TurnBoard twoTurned = Column(2, 1);
  twoTurned.turn[static_cast<size_t>(Cell(2, 3))] = 2;
  twoTurned.turn[static_cast<size_t>(Cell(2, 6))] = 0;
  twoTurned.turn[static_cast<size_t>(Cell(2, 0))] = 3;  // 270: upright too
  TurnBoard gap = Column(2, 1);
  gap.shape[static_cast<size_t>(Cell(2, 4))] = Shape::None;
  TurnBoard bent = Column(2, 1);
  bent.shape[static_cast<size_t>(Cell(2, 4))] = Shape::Bend;  // no bend continues straight down
  TurnBoard wrongDrain = Column(2, 1);
  wrongDrain.drain = 3;
  const struct {
    const char* name;
    TurnBoard board;
    int moves;
  } cases[] = {
      {"solved", solved, 0},       {"all across", across, 8}, {"two turned", twoTurned, 2},
      {"a gap", gap, -1},          {"a bend in a straight run", bent, -1},
      {"no tile at the drain", wrongDrain, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FewestMoves::Count(c.board.Sides()), c.moves) << c.name;
    EXPECT_EQ(MovesCheck::EveryOrientation(c.board), c.moves) << c.name;
  }
}

TEST(FewestMoves, TheDrainMayLieInEitherEdgeColumnAndNotPastIt) {
  constexpr int kLast = kColumns - 1;
  for (int column : {0, kLast}) {
    for (const auto& [turn, moves] : {std::pair{1, 0}, std::pair{0, 8}}) {
      const TurnBoard b = Column(column, turn);
      EXPECT_EQ(FewestMoves::Count(b.Sides()), moves) << "column " << column << ", turn " << turn;
      EXPECT_EQ(MovesCheck::EveryOrientation(b), moves) << "column " << column << ", turn " << turn;
    }
  }
  // One column past either edge: no drain. (Read as a cell, kColumns is the
  // next row's first tile, here one the water reaches laid as it should be.)
  const struct { int column, drain; } past[] = {{0, kColumns}, {kLast, -1}};
  for (const auto& p : past) {
    TurnBoard b = Column(p.column, 1);
    b.drain = p.drain;
    EXPECT_EQ(FewestMoves::Count(b.Sides()), -1) << "drain in column " << p.drain;
  }
}

TEST(FewestMoves, TheLongerRouteWinsWhenItsTilesAreAlreadyInPlace) {
  // Column 1 straight down, every tile across (8 moves), beside a detour
  // through column 2 and back that is laid already but for its two bends.
  TurnBoard b = Column(1, 0);
  const int detour[][3] = {
      // column, row, turn (bends: 0 left-down, 90 down-right, 180 right-up, 270 up-left)
      {1, 7, 2},  // source: a bend from the top out to the right (right-up), in place
      {2, 7, 0},  // left-down, in place
      {2, 6, 1}, {2, 5, 1}, {2, 4, 1}, {2, 3, 1}, {2, 2, 1}, {2, 1, 1},  // straights upright
      {2, 0, 2},  // up-left wanted (270): turned wrong
      {1, 0, 0},  // drain: right-down wanted (90): turned wrong
  };
  for (const auto& d : detour) {
    const size_t cell = static_cast<size_t>(Cell(d[0], d[1]));
    const bool bend = d[1] == 7 || d[1] == 0;
    b.shape[cell] = bend ? Shape::Bend : Shape::Line;
    b.turn[cell] = d[2];
  }
  // Column 1's middle stays straights across: 6 moves that way, 2 the detour.
  EXPECT_EQ(FewestMoves::Count(b.Sides()), 2);
  EXPECT_EQ(MovesCheck::EveryRoute(b.Sides()), 2);
}

// A random small board: a route from the source down to the drain (mostly
// down, some steps sideways and up) with shapes that fit it, a few tiles
// beside it, now and then a shape that breaks it, every tile at a random turn.
TurnBoard SmallBoard(std::mt19937& rng, int maxTiles) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (;;) {
    TurnBoard b;
    b.source = pick(kColumns);
    std::vector<int> route{Cell(b.source, kRows - 1)};
    std::vector<int> sides{kUp};
    uint64_t used = uint64_t{1} << route[0];
    bool reached = false;
    for (int tries = 0; tries < 200 && static_cast<int>(route.size()) <= maxTiles; ++tries) {
      const int cell = route.back();
      if (cell / kColumns == 0 && pick(3) > 0) {
        reached = true;
        sides.back() |= kDown;
        break;
      }
      const int roll = pick(10);
      const int out = roll < 5 ? kDown : roll < 7 ? kLeft : roll < 9 ? kRight : kUp;
      const int next = Toward(cell, out);
      if (next < 0 || (used >> next & 1) || (out | sides.back()) == sides.back()) continue;
      sides.back() |= out;
      route.push_back(next);
      sides.push_back(Opposite(out));
      used |= uint64_t{1} << next;
    }
    if (!reached || static_cast<int>(route.size()) > maxTiles) continue;
    b.drain = route.back() % kColumns;
    for (size_t i = 0; i < route.size(); ++i) {
      const bool straight = sides[i] == (kLeft | kRight) || sides[i] == (kUp | kDown);
      b.shape[static_cast<size_t>(route[i])] = straight ? Shape::Line : Shape::Bend;
    }
    for (int extra = pick(4); extra > 0 && static_cast<int>(route.size()) < maxTiles; --extra) {
      const int next = Toward(route[static_cast<size_t>(pick(static_cast<int>(route.size())))], 1 << pick(4));
      if (next < 0 || b.Has(next)) continue;
      b.shape[static_cast<size_t>(next)] = pick(2) ? Shape::Line : Shape::Bend;
      route.push_back(next);
    }
    if (pick(5) == 0) {
      const size_t cell = static_cast<size_t>(route[static_cast<size_t>(pick(static_cast<int>(route.size())))]);
      b.shape[cell] = b.shape[cell] == Shape::Line ? Shape::Bend : Shape::Line;
    }
    for (int c : route) b.turn[static_cast<size_t>(c)] = pick(4);
    return b;
  }
}

TEST(FewestMoves, OnSmallBoardsItMatchesEveryOrientationUnderTheRealWalk) {
  constexpr unsigned kSeed = 20261224;
  std::mt19937 rng(kSeed);
  int solvable = 0, impossible = 0, severalMoves = 0;
  for (int i = 0; i < 150; ++i) {
    const TurnBoard b = SmallBoard(rng, 10);
    const int want = MovesCheck::EveryOrientation(b);
    ASSERT_EQ(FewestMoves::Count(b.Sides()), want) << "seed " << kSeed << ", board " << i;
    ASSERT_EQ(MovesCheck::EveryRoute(b.Sides()), want) << "seed " << kSeed << ", board " << i;
    solvable += want >= 0;
    impossible += want < 0;
    severalMoves += want >= 2;
  }
  // The boards cover the cases (none needed is among the boards by hand).
  EXPECT_GT(solvable, 100);
  EXPECT_GT(impossible, 0);
  EXPECT_GT(severalMoves, 50);
}

// A held tile never turns: off its route's sides it closes that route.
TEST(FewestMoves, AHeldTileIsCrossedOnlyAsItLies) {
  TurnBoard column = Column(2, 0);  // every straight across
  TurnBoard detour = Column(1, 0);  // as in the test above: its one route is the detour, 2 moves
  const int detourTiles[][3] = {{1, 7, 2}, {2, 7, 0}, {2, 6, 1}, {2, 5, 1}, {2, 4, 1},
                                {2, 3, 1}, {2, 2, 1}, {2, 1, 1}, {2, 0, 2}, {1, 0, 0}};
  for (const auto& d : detourTiles) {
    const size_t cell = static_cast<size_t>(Cell(d[0], d[1]));
    detour.shape[cell] = d[1] == 7 || d[1] == 0 ? Shape::Bend : Shape::Line;
    detour.turn[cell] = d[2];
  }
  const struct {
    const char* name;
    TurnBoard board;
    std::vector<int> held;
    int moves;
  } cases[] = {
      {"nothing held", column, {}, 8},
      {"a held straight across the only route", column, {Cell(2, 4)}, -1},
      {"a held tile in place on the detour", detour, {Cell(2, 5)}, 2},
      {"a held tile off its place on the detour", detour, {Cell(2, 0)}, -1},
  };
  for (const auto& c : cases) {
    FewestMoves::Board b = c.board.Sides();
    for (int cell : c.held) b.held[static_cast<size_t>(cell)] = true;
    EXPECT_EQ(FewestMoves::Count(b), c.moves) << c.name;
    const FewestMoves::Route route = FewestMoves::Cheapest(b);
    EXPECT_EQ(route.moves, c.moves) << c.name;
    EXPECT_EQ(route.steps.empty(), c.moves < 0) << c.name;
  }
}

// The turn (0 to 3) at which `shape` opens `sides`, or -1.
int TurnFor(Shape shape, int sides) {
  for (int t = 0; t < 4; ++t)
    if (OpenSidesAtTurn(shape, t) == sides) return t;
  return -1;
}

// What hints do: lay the first tile of a cheapest route that is not in place,
// hold it, look again. Each such step is one move fewer, and the steps alone
// pass the board in the fewest moves it had.
TEST(FewestMoves, TheCheapestRouteLaidATileAtATimeAndHeldPassesInTheFewestMoves) {
  constexpr unsigned kSeed = 20270104;
  std::mt19937 rng(kSeed);
  int laid = 0;
  for (int i = 0; i < 150; ++i) {
    TurnBoard b = SmallBoard(rng, 10);
    const int fewest = FewestMoves::Count(b.Sides());
    std::array<bool, kCells> held{};
    int steps = 0;
    for (int left = fewest; left > 0; --left, ++steps) {
      FewestMoves::Board sides = b.Sides();
      sides.held = held;
      const FewestMoves::Route route = FewestMoves::Cheapest(sides);
      ASSERT_EQ(route.moves, left) << "board " << i << ", step " << steps;
      ASSERT_EQ(route.steps.front().cell, b.SourceCell()) << "board " << i;
      ASSERT_EQ(route.steps.back().cell, b.drain) << "board " << i;
      int out = 0;
      for (const FewestMoves::Step& s : route.steps) out += b.Open(s.cell) != s.sides;
      ASSERT_EQ(out, left) << "board " << i << ", step " << steps;
      for (const FewestMoves::Step& s : route.steps) {
        if (b.Open(s.cell) == s.sides) continue;
        const size_t cell = static_cast<size_t>(s.cell);
        b.turn[cell] = TurnFor(b.shape[cell], s.sides);
        held[cell] = true;
        break;
      }
    }
    EXPECT_EQ(steps, std::max(fewest, 0)) << "board " << i;
    if (fewest >= 0) {
      EXPECT_TRUE(MovesCheck::Passes(b)) << "seed " << kSeed << ", board " << i;
    }
    laid += steps;
  }
  EXPECT_GT(laid, 150);
}

}  // namespace
