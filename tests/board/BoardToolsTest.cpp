// The board's tools as a player uses them: what counts as a move, undo,
// restart, hints (paid or free), the fewest moves from the start and what a
// pass keeps of the count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/Prefs.h"
#include "game/board/BoardTools.h"
#include "game/levels/LevelPath.h"
#include "support/BoardFixture.h"
#include "support/LogCapture.h"
#include "support/MovesCheck.h"

namespace {

// Eight straights down column 3: upright they carry the water to the drain.
const std::vector<std::string> kColumn(8, "...2..");

class BoardToolsTest : public BoardFixture {
 protected:
  // payForHint is shared by all boards, and a test's callback captures its own locals, so it must
  // not last into the next test.
  void TearDown() override { BoardTools::payForHint = nullptr; }

  BoardTools* Tools() { return t->FindObjectOfType<BoardTools>(); }
  // Leaves seven tiles upright and the one in row 2 across. A single tap there, 0 to 90, lets the
  // water through and ends the level.
  void LoadColumn() {
    LoadRows(kColumn, 3, 3);
    t.Frames(70);  // the start-up turns are over
    for (int dy = 0; dy < 8; ++dy) SetAngle(3, dy, 90);
    SetAngle(3, 2, 0);  // one across, so the level waits
  }
  // Press and release fall in separate frames. The press is at the tile's centre, and an offset
  // moves only the release, which turns the tap into a small drag.
  void Tap(int dx, int dy, Vec2 offset = {}) {
    t.Press(CellOnScreen(dx, dy));
    t.Frames(1);
    t.Release(CellOnScreen(dx, dy, offset));
    t.Frames(1);
  }
  void RightClick(int dx, int dy) {
    t->QueueInput({InputEvent::Type::SecondaryClick, CellOnScreen(dx, dy)});
    t.Frames(1);
  }
  // The rotation as drawn, which lags behind the tile's angle while a turn is still animated.
  float Shown(int dx, int dy) { return At(dx, dy)->gameObject().RotationZ(); }
  // Brings an angle into 0 to 360 so that equal orientations compare equal: -90 becomes 270 and
  // 360 becomes 0.
  static float Turn(float angle) { return std::fmod(angle + 360.f, 360.f); }
};

// The tile starts each case at 90. A tap adds a quarter and gives 180, a clockwise turn takes one
// away and gives 0, and either counts as one move. The last gesture ends at 90 again and counts as
// none.
TEST_F(BoardToolsTest, AMoveIsATapClockwiseTurnOrDragThatLeavesATileAtAnotherOrientation) {
  LoadColumn();
  const struct {
    const char* gesture;
    std::function<void()> make;
    float angle;  // of tile (3, 5), from 90
    int moves;
  } cases[] = {
      {"tap", [&] { Tap(3, 5); }, 180, 1},
      {"tap from the keyboard", [&] { At(3, 5)->Tap(); }, 180, 1},
      {"Shift+Space on the focused tile",
       [&] {
         // The source is in row 7, so the first key leaves the focus there and the two downs bring
         // it to row 5.
         for (const char* key : {"up", "down", "down", "shift+space"}) {  // the focus starts on the source's tile
           InputEvent e{InputEvent::Type::Key, {}};
           e.keyPress = *ParseKeyPress(key);
           t->QueueInput(e);
           t.Frames(1);
         }
       },
       0, 1},
      {"right click", [&] { RightClick(3, 5); }, 0, 1},
      {"long press",
       [&] {
         t.Press(CellOnScreen(3, 5));
         t.Frames(32);  // held still past half a second
         t.Release(CellOnScreen(3, 5));
         t.Frames(1);
       },
       0, 1},
      {"drag a quarter round",
       [&] {
         t.Press(CellOnScreen(3, 5));
         t.Frames(1);
         // The finger goes a quarter round against the clock, so the tile follows from 90 to 180.
         for (Vec2 finger : {Vec2{0, 0.5f}, Vec2{-0.35f, 0.35f}, Vec2{-0.5f, 0}}) {  // from above round to the left
           t.Move(CellOnScreen(3, 5, finger));
           t.Frames(1);
         }
         t.Release(CellOnScreen(3, 5, {-0.5f, 0}));
         t.Frames(1);
       },
       180, 1},
      {"drag back to where it was", [&] { Tap(3, 5, {0.3f, 0}); }, 90, 0},
  };
  for (const auto& c : cases) {
    SetAngle(3, 5, 90);
    // The count runs on from case to case, so each gesture is judged by the difference.
    const int before = Tools()->Moves();
    c.make();
    t.Frames(40);
    EXPECT_EQ(Turn(At(3, 5)->angle), c.angle) << c.gesture;
    EXPECT_NEAR(Turn(Shown(3, 5)), c.angle, 1e-3) << c.gesture;
    EXPECT_EQ(Tools()->Moves() - before, c.moves) << c.gesture;
    EXPECT_EQ(t->Find("Moves"), nullptr);  // the board alone shows no count
  }
  // Neither undo nor a hint is a move.
  const int moves = Tools()->Moves();
  Tools()->Undo();
  Tools()->Hint();
  t.Frames(40);
  EXPECT_EQ(Tools()->Moves(), moves);
}

TEST_F(BoardToolsTest, UndoTurnsBackEveryTurnLastFirstAnimatedAndTheWaterFollows) {
  LoadColumn();
  party->shouldFlow = true;
  EXPECT_FALSE(Tools()->CanUndo());
  Tap(3, 6);         // 90 -> 180: across, the water stops in the source
  t.Frames(40);
  Tap(3, 6);         // 180 -> 270
  t.Frames(40);
  RightClick(3, 5);  // 90 -> 0
  t.Frames(40);
  ASSERT_EQ(Tools()->UndoSteps(), 3u);
  // With row 6 at 270 or 90 the column is open down to row 3, above the tile lying across in row
  // 2. With row 6 at 180 that tile lies across itself, so the water gets no further than the
  // source in row 7.
  const struct {
    int dy;
    float angle;
    float sprayRow;  // the row whose tile the water ends in
  } undone[] = {{5, 90, 3}, {6, 180, 7}, {6, 90, 3}};
  for (const auto& u : undone) {
    Tools()->Undo();
    EXPECT_EQ(At(3, u.dy)->angle, u.angle);
    t.Frames(15);
    EXPECT_GT(std::fabs(Shown(3, u.dy) - u.angle), 1.f) << "turning back, not set at once";
    t.Frames(25);
    EXPECT_NEAR(Turn(Shown(3, u.dy)), Turn(u.angle), 1e-3);
    EXPECT_NEAR(SprayAt().y, Pipe::GetContinuousY(u.sprayRow) - 0.6f, 1e-4) << "undo to " << u.angle;
  }
  EXPECT_FALSE(Tools()->CanUndo());
  // Undo takes back the turns but not the count: the three gestures still stand as three moves.
  EXPECT_EQ(Tools()->Moves(), 3);
  Tap(3, 2);  // upright: the water reaches the drain
  t.Frames(40);
  ASSERT_TRUE(party->over);
  // The last tap is still on record, but the level is over, so CanUndo is false and the call below
  // leaves the tile at 90.
  EXPECT_EQ(Tools()->UndoSteps(), 1u);
  EXPECT_FALSE(Tools()->CanUndo()) << "no undo after the pass";
  Tools()->Undo();
  EXPECT_EQ(At(3, 2)->angle, 90.f);
}

TEST_F(BoardToolsTest, RestartLaysEveryTileAtItsStartAngleTurningInAndCountsAfresh) {
  t->Rand().Seed(3);
  Load(BeginnerOne());
  std::map<Pipe*, float> start;
  // Read before any frame or tap, so these are the angles Restart has to bring back.
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) start[p] = p->angle;
  t.Frames(70);
  Tap(3, 4);
  Tap(2, 6);
  t.Frames(10);
  RightClick(5, 1);
  t.Frames(40);
  EXPECT_EQ(Tools()->Moves(), 3);
  Tools()->Restart();
  EXPECT_EQ(Tools()->Moves(), 0);
  EXPECT_FALSE(Tools()->CanUndo());
  int turning = 0;
  for (auto [p, angle] : start) EXPECT_EQ(p->angle, angle) << p->ToString();
  t.Frames(30);  // half of the start-up turn, from 0
  // Counts tiles drawn more than one degree short of their start angle. A tile that starts at 0
  // has nothing to turn through, so it is left out.
  for (auto [p, angle] : start) turning += angle >= 90 && p->gameObject().RotationZ() < angle - 1.f;
  EXPECT_GT(turning, 5);
  t.Frames(32);
  for (auto [p, angle] : start) EXPECT_NEAR(Turn(p->gameObject().RotationZ()), Turn(angle), 1e-3) << p->ToString();
}

// The solved path's tiles, source first, that are not yet open as it needs.
std::vector<Pipe*> OutOfPlace(const Level& level) {
  std::vector<Pipe*> out;
  const LevelPath trace = LevelPath::Trace(level);  // Cells() views into it
  for (const LevelPath::Cell& c : trace.Cells()) {
    Pipe* p = Pipe::GetByDiscreteCoordinate(c.column, c.row);
    const bool onEnd = (c.row == 7 && c.column == level.start) || (c.row == 0 && c.column == level.end);
    // Compares open sides and not angles, so a straight at 90 and one at 270 both count as in
    // place.
    if (p->OpenSides() != TileRules::SolvedSides(level.grid[c.row][c.column], onEnd)) out.push_back(p);
  }
  return out;
}

TEST_F(BoardToolsTest, EachHintTurnsTheFirstPathTileOutOfPlaceIntoPlaceWithAGlowUntilThePass) {
  LogCapture log;
  t->Rand().Seed(5);
  Load(BeginnerOne());
  t.Frames(70);
  // Listed once, before the first hint. Each hint mends the first tile still out of place, so hint
  // i must pick wrong[i] and leave size - i - 1 of them: from four, the first hint leaves three.
  const std::vector<Pipe*> wrong = OutOfPlace(BeginnerOne());
  ASSERT_GT(wrong.size(), 2u);
  for (size_t i = 0; i < wrong.size(); ++i) {
    ASSERT_TRUE(Tools()->CanHint());
    ASSERT_EQ(Tools()->HintTile(), wrong[i]);
    ASSERT_TRUE(Tools()->Hint());
    EXPECT_TRUE(log.Has("hint: tile " + wrong[i]->ToString()));
    EXPECT_EQ(OutOfPlace(BeginnerOne()).size(), wrong.size() - i - 1);
    // The glow is read after one frame, while it must still be on.
    t.Frames(1);
    nlohmann::json fields;
    wrong[i]->DumpFields(fields);
    EXPECT_TRUE(fields["glow"]) << wrong[i]->ToString();
    t.Frames(80);  // the turn and the glow are over
    wrong[i]->DumpFields(fields);
    EXPECT_FALSE(fields["glow"]);
  }
  // The last hint completes the path, so hints alone can pass the level, and with no moves
  // counted.
  EXPECT_TRUE(party->over);
  EXPECT_EQ(Tools()->Moves(), 0);
  EXPECT_FALSE(Tools()->CanHint());
  EXPECT_FALSE(Tools()->Hint());
  EXPECT_EQ(Tools()->UndoSteps(), wrong.size()) << "a hint is a turn undo can take back";
}

TEST_F(BoardToolsTest, AHintWaitsForItsPaymentAndGoesToTheBoardStillThere) {
  LoadColumn();
  std::function<void()> pending;
  int asked = 0;
  // Keeps the grant instead of running it, so the test decides when the payment arrives.
  BoardTools::payForHint = [&](std::function<void()> grant) {
    ++asked;
    pending = std::move(grant);
  };
  Tools()->AskForHint();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(At(3, 2)->angle, 0.f) << "nothing before the payment";
  pending();
  // Turns the angle into quarter turns, so the check holds whether the hint left the straight at
  // 90 or at 270.
  EXPECT_EQ(TileRules::OpenSidesAtTurn(TileRules::Shape::Line, static_cast<int>(At(3, 2)->angle / 90)),
            TileRules::kUp | TileRules::kDown);
  t.Frames(40);
  ASSERT_TRUE(party->over);
  Tools()->AskForHint();
  EXPECT_EQ(asked, 1) << "no hint to pay for after the pass";
  // A grant that comes once its board is gone does nothing.
  Load(BeginnerOne());
  Tools()->AskForHint();
  ASSERT_EQ(asked, 2);
  // Replaces the board that asked. The old grant must not add a step to the new one.
  Load(BeginnerOne());
  t.Frames(1);
  const size_t steps = Tools()->UndoSteps();
  pending();
  EXPECT_EQ(Tools()->UndoSteps(), steps);
}

// Every case passes in three moves. A kept 2 stays, a kept 9 gives way to 3, and with nothing kept
// the 3 is stored.
TEST_F(BoardToolsTest, APassKeepsItsMovesOnlyWhenFewerThanThoseKept) {
  const struct {
    int kept;  // -1: none kept yet
    int moves;
    int after;
  } cases[] = {{-1, 3, 3}, {2, 3, 2}, {3, 3, 3}, {9, 3, 3}};
  const std::string key = BoardTools::MovesKey("test", 1);
  EXPECT_EQ(key, "moves_test_1");
  for (const auto& c : cases) {
    // Clears what the case before stored, so that -1 really starts with no kept value.
    Prefs::Current().DeleteKey(key);
    if (c.kept >= 0) Prefs::Current().SetInt(key, c.kept);
    LoadColumn();
    // With row 2 already across, this makes three tiles to turn, one tap each from 0 to 90.
    SetAngle(3, 4, 0);
    SetAngle(3, 5, 0);
    Tap(3, 2);
    Tap(3, 4);
    Tap(3, 5);  // the third move reaches the drain
    t.Frames(40);
    ASSERT_TRUE(party->over);
    // The summary tells the moves of this pass, 3, even where a smaller number is kept.
    EXPECT_EQ(Tools()->Summary(), std::to_string(c.moves) + " moves \u2014 best possible " +
                                      std::to_string(Tools()->Fewest()));
    EXPECT_EQ(Prefs::Current().GetInt(key, -1), c.after) << "kept " << c.kept;
  }
}

TEST_F(BoardToolsTest, TheFewestMovesIsCountedFromTheStartOrientationsOverEveryRoute) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    t->Rand().Seed(seed);
    Load(BeginnerOne());
    MovesCheck::TurnBoard start;
    start.source = BeginnerOne().start;
    start.drain = BeginnerOne().end;
    for (Pipe* p : t->FindObjectsOfType<Pipe>()) {
      // Copies the board into plain shapes and quarter turns, 270 degrees becoming 3, so that the
      // fewest moves can be worked out apart from the board's own tools.
      start.shape[static_cast<size_t>(p->Cell())] =
          p->kind == Pipe::Kind::LINE ? TileRules::Shape::Line : TileRules::Shape::Bend;
      start.turn[static_cast<size_t>(p->Cell())] = static_cast<int>(p->angle / 90) % 4;
    }
    const int fewest = MovesCheck::EveryRoute(start.Sides());
    EXPECT_EQ(Tools()->Fewest(), fewest) << "seed " << seed;
    // Putting the solved path's tiles in place, at one move each, is one way to pass, so the
    // fewest can be no more than that; another route may need less.
    EXPECT_LE(fewest, static_cast<int>(OutOfPlace(BeginnerOne()).size())) << "seed " << seed;
  }
}

}  // namespace
