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

// A tile has two angles here. At()->angle is the orientation it is meant to have and changes at
// once, while Shown() is the rotation drawn, which takes some frames to catch up. That is why the
// tests run 40 frames after a gesture before they compare the two.
class BoardToolsTest : public BoardFixture {
 protected:
  // The payment hook is static and may hold references to a finished test's locals, so it is
  // cleared after each test.
  void TearDown() override { BoardTools::payForHint = nullptr; }

  BoardTools* Tools() { return t->FindObjectOfType<BoardTools>(); }
  // Leaves a board one turn short of a pass: seven tiles upright at 90 and row 2 across at 0. The
  // angles are set only after the start-up turns, and setting them this way is no move, so Moves
  // and the undo list start empty.
  void LoadColumn() {
    LoadRows(kColumn, 3, 3);
    t.Frames(70);  // the start-up turns are over
    for (int dy = 0; dy < 8; ++dy) SetAngle(3, dy, 90);
    SetAngle(3, 2, 0);  // one across, so the level waits
  }
  // Presses at the tile's centre and releases at `offset` from it. The frame between the two lets
  // the press be handled before the release; a nonzero offset makes the gesture a short drag.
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
  float Shown(int dx, int dy) { return At(dx, dy)->gameObject().RotationZ(); }
  // Brings an angle into 0 to 360 so that equal orientations compare equal: -90 gives 270 and 360
  // gives 0. Adding a single full turn is enough for angles down to -360.
  static float Turn(float angle) { return std::fmod(angle + 360.f, 360.f); }
};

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
         for (const char* key : {"up", "down", "down", "shift+space"}) {  // the focus starts on the source's tile
           // Each key gets a frame of its own. The two downs bring the focus from row 7 to row 5,
           // the tile that the case checks.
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
         // The finger's direction from the centre goes from 90 to 180 degrees, and the tile turns
         // by the same quarter, from 90 to 180. That is the way a tap turns it too.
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
    // Puts the tile back for the next gesture. The move count is not reset, so each case compares
    // the difference.
    SetAngle(3, 5, 90);
    const int before = Tools()->Moves();
    c.make();
    t.Frames(40);
    EXPECT_EQ(Turn(At(3, 5)->angle), c.angle) << c.gesture;
    EXPECT_NEAR(Turn(Shown(3, 5)), c.angle, 1e-3) << c.gesture;
    EXPECT_EQ(Tools()->Moves() - before, c.moves) << c.gesture;
    EXPECT_EQ(t->Find("Moves"), nullptr);  // the board alone shows no count
  }
  // An undo is no move; a hint is one.
  const int moves = Tools()->Moves();
  // Takes back the drag, the last gesture that counted, since the drag back to its place left
  // nothing to undo. The count stays as it was rather than going down.
  Tools()->Undo();
  t.Frames(40);
  EXPECT_EQ(Tools()->Moves(), moves);
  Tools()->Hint();
  t.Frames(40);
  EXPECT_EQ(Tools()->Moves(), moves + 1);
  EXPECT_EQ(Tools()->Hints(), 1);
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
  // In the order of the undos, the reverse of the moves. With (3, 5) upright again the water runs
  // down to row 3, held by row 2, which lies across. With (3, 6) back at 180 it gets no further
  // than row 7, and at 90 it runs to row 3 again.
  const struct {
    int dy;
    float angle;
    float sprayRow;  // the row whose tile the water ends in
  } undone[] = {{5, 90, 3}, {6, 180, 7}, {6, 90, 3}};
  for (const auto& u : undone) {
    Tools()->Undo();
    // The orientation is right as soon as Undo returns; the drawn rotation is still on its way
    // after 15 frames and has arrived after 40.
    EXPECT_EQ(At(3, u.dy)->angle, u.angle);
    t.Frames(15);
    EXPECT_GT(std::fabs(Shown(3, u.dy) - u.angle), 1.f) << "turning back, not set at once";
    t.Frames(25);
    EXPECT_NEAR(Turn(Shown(3, u.dy)), Turn(u.angle), 1e-3);
    EXPECT_NEAR(SprayAt().y, Pipe::GetContinuousY(u.sprayRow) - 0.6f, 1e-4) << "undo to " << u.angle;
  }
  EXPECT_FALSE(Tools()->CanUndo());
  EXPECT_EQ(Tools()->Moves(), 3);
  Tap(3, 2);  // upright: the water reaches the drain
  t.Frames(40);
  ASSERT_TRUE(party->over);
  // The passing tap is still on the undo list, so it is CanUndo and not the number of steps that
  // tells whether an undo is allowed. The call below leaves the tile at 90.
  EXPECT_EQ(Tools()->UndoSteps(), 1u);
  EXPECT_FALSE(Tools()->CanUndo()) << "no undo after the pass";
  Tools()->Undo();
  EXPECT_EQ(At(3, 2)->angle, 90.f);
}

TEST_F(BoardToolsTest, RestartLaysEveryTileAtItsStartAngleTurningInAndCountsAfresh) {
  // A fixed seed deals the same start angles in each run, which the lower bound on turning tiles
  // further down relies on.
  t->Rand().Seed(3);
  Load(BeginnerOne());
  std::map<Pipe*, float> start;
  // Keyed by the tile objects themselves: a restart turns the tiles already on the board, so these
  // pointers stay good across it.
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
  // Tiles that start at 0 have no turn to show and are left out. A tile bound for 90 counts while
  // it is drawn below 89.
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
    // The source's tile is in row 7 at the start column and the drain's in row 0 at the end
    // column; the sides needed there depend on being an end.
    const bool onEnd = (c.row == 7 && c.column == level.start) || (c.row == 0 && c.column == level.end);
    // Compares open sides, not angles, because a straight tile lies the same at 0 and at 180 and
    // needs no move between them.
    if (p->OpenSides() != TileRules::SolvedSides(level.grid[c.row][c.column], onEnd)) out.push_back(p);
  }
  return out;
}

TEST_F(BoardToolsTest, EachHintLaysAndLocksATileOfACheapestRouteWithAGlowSoHintsAlonePassInTheFewestMoves) {
  LogCapture log;
  t->Rand().Seed(5);
  Load(BeginnerOne());
  t.Frames(70);
  // Read before the first hint, as it sets how many hints the loop gives. Each must be worth one
  // move of a cheapest route, or the board would not be passed when the loop ends.
  const int fewest = Tools()->Fewest();
  ASSERT_GT(fewest, 2);
  for (int i = 0; i < fewest; ++i) {
    ASSERT_TRUE(Tools()->CanHint());
    // Asked for before the hint is given, since laying this tile makes HintTile move on to another
    // one.
    Pipe* tile = Tools()->HintTile();
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->hintLocked);
    ASSERT_TRUE(Tools()->Hint());
    EXPECT_TRUE(log.Has("hint: tile " + tile->ToString()));
    EXPECT_TRUE(tile->hintLocked);
    EXPECT_NE(tile->gameObject().FindChild("HintLock"), nullptr);
    EXPECT_EQ(Tools()->Moves(), i + 1);
    EXPECT_EQ(Tools()->Hints(), i + 1);
    // The glow is looked for after one frame, and again once 80 more have let it fade.
    t.Frames(1);
    nlohmann::json fields;
    tile->DumpFields(fields);
    EXPECT_TRUE(fields["glow"]) << tile->ToString();
    t.Frames(80);  // the turn and the glow are over
    tile->DumpFields(fields);
    EXPECT_FALSE(fields["glow"]);
  }
  EXPECT_TRUE(party->over) << "hints alone pass in the fewest moves";
  EXPECT_FALSE(Tools()->CanHint());
  EXPECT_FALSE(Tools()->Hint());
  EXPECT_EQ(Tools()->UndoSteps(), 0u) << "undo never takes back a hint";
  // The moves equal the fewest possible, but a pass with hints does not count as perfect.
  EXPECT_FALSE(Tools()->Perfect());
}

TEST_F(BoardToolsTest, AHintedTileTakesNoGestureNorUndoUntilRestartUnlocksIt) {
  LoadColumn();
  SetAngle(3, 5, 0);  // across, as (3, 2) is: the hint lays (3, 5), nearer the source
  Tap(3, 5);
  t.Frames(40);
  Tap(3, 5);  // 0 -> 90 -> 180: across again, two moves undo could take back
  t.Frames(40);
  Tap(3, 4);  // 90 -> 180: across, a move on another tile
  t.Frames(40);
  ASSERT_EQ(Tools()->UndoSteps(), 3u);
  ASSERT_EQ(Tools()->HintTile(), At(3, 5));
  Tools()->Hint();  // upright again, and locked
  t.Frames(40);
  ASSERT_TRUE(At(3, 5)->hintLocked);
  // Kept as found instead of written as 90, because a straight tile is upright at 270 as well.
  const float laid = At(3, 5)->angle;
  // Of the three steps, the two on (3, 5) are dropped with the lock and the one on (3, 4) stays.
  // The count keeps them: three taps and the hint make the 4 moves expected below.
  EXPECT_EQ(Tools()->UndoSteps(), 1u) << "the moves of a hinted tile are no longer undone";
  Tools()->Undo();  // the other tile's move
  t.Frames(40);
  EXPECT_EQ(At(3, 4)->angle, 90.f);
  EXPECT_EQ(At(3, 5)->angle, laid);
  EXPECT_FALSE(Tools()->CanUndo());
  EXPECT_EQ(Tools()->Moves(), 4);
  const struct {
    const char* gesture;
    std::function<void()> make;
  } gestures[] = {
      {"tap", [&] { Tap(3, 5); }},
      {"tap from the keyboard", [&] { At(3, 5)->Tap(); }},
      {"clockwise from the keyboard", [&] { At(3, 5)->Tap(true); }},
      {"right click", [&] { RightClick(3, 5); }},
      {"long press",
       [&] {
         t.Press(CellOnScreen(3, 5));
         t.Frames(32);
         t.Release(CellOnScreen(3, 5));
         t.Frames(1);
       }},
      {"drag",
       [&] {
         t.Press(CellOnScreen(3, 5, {0, 0.5f}));
         t.Frames(1);
         // Circles the tile by half a turn, which would move an unlocked tile. The drawn angle is
         // checked at each step, since a tile that followed the finger and sprang back on release
         // would pass a check made only at the end.
         for (Vec2 finger : {Vec2{-0.35f, 0.35f}, Vec2{-0.5f, 0}, Vec2{-0.35f, -0.35f}}) {
           t.Move(CellOnScreen(3, 5, finger));
           t.Frames(1);
           EXPECT_NEAR(Turn(Shown(3, 5)), Turn(laid), 1e-3) << "the tile does not follow the finger";
         }
         t.Release(CellOnScreen(3, 5, {-0.35f, -0.35f}));
         t.Frames(1);
       }},
      {"undo", [&] { Tools()->Undo(); }},
  };
  for (const auto& g : gestures) {
    g.make();
    t.Frames(40);
    EXPECT_EQ(At(3, 5)->angle, laid) << g.gesture;
    EXPECT_NEAR(Turn(Shown(3, 5)), Turn(laid), 1e-3) << g.gesture;
    EXPECT_EQ(Tools()->Moves(), 4) << g.gesture;
  }
  Tools()->Restart();
  t.Frames(70);
  EXPECT_FALSE(At(3, 5)->hintLocked);
  EXPECT_EQ(At(3, 5)->gameObject().FindChild("HintLock"), nullptr);
  EXPECT_EQ(Tools()->Moves(), 0);
  EXPECT_EQ(Tools()->Hints(), 0);
  // The restart dealt the start angle again, so it is read here and the tap only has to change it.
  const float before = At(3, 5)->angle;
  Tap(3, 5);
  t.Frames(40);
  EXPECT_NE(At(3, 5)->angle, before) << "unlocked by the restart";
  EXPECT_EQ(Tools()->Moves(), 1);
}

TEST_F(BoardToolsTest, AHintWaitsForItsPaymentAndGoesToTheBoardStillThere) {
  LoadColumn();
  std::function<void()> pending;
  int asked = 0;
  // Stands in for the payment: it keeps the grant instead of calling it, so the test decides when,
  // and on which board, the hint is paid.
  BoardTools::payForHint = [&](std::function<void()> grant) {
    ++asked;
    pending = std::move(grant);
  };
  Tools()->AskForHint();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(At(3, 2)->angle, 0.f) << "nothing before the payment";
  pending();
  // Checks the sides and not the angle, because both upright turns are right: 90 / 90 gives turn 1
  // and 270 / 90 gives turn 3. This was the one tile across, so the hint also passes the level.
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
  // Replaces the board that the pending grant was asked for. The grant must not lay a tile on the
  // new one, so its undo steps are compared before and after.
  Load(BeginnerOne());
  t.Frames(1);
  const size_t steps = Tools()->UndoSteps();
  pending();
  EXPECT_EQ(Tools()->UndoSteps(), steps);
}

TEST_F(BoardToolsTest, APassKeepsItsMovesOnlyWhenFewerThanThoseKept) {
  const struct {
    int kept;  // -1: none kept yet
    int moves;
    int after;
  } cases[] = {{-1, 3, 3}, {2, 3, 2}, {3, 3, 3}, {9, 3, 3}};
  const std::string key = BoardTools::MovesKey("test", 1);
  EXPECT_EQ(key, "moves_test_1");
  for (const auto& c : cases) {
    // Removes what the case before it stored; otherwise the case with nothing kept would not start
    // empty.
    Prefs::Current().DeleteKey(key);
    if (c.kept >= 0) Prefs::Current().SetInt(key, c.kept);
    LoadColumn();
    // With row 2 already across, three tiles now block the water. It enters from the top, so the
    // tap on row 5, the highest of them, comes last and completes the way.
    SetAngle(3, 4, 0);
    SetAngle(3, 5, 0);
    Tap(3, 2);
    Tap(3, 4);
    Tap(3, 5);  // the third move reaches the drain
    t.Frames(40);
    ASSERT_TRUE(party->over);
    EXPECT_EQ(Tools()->Summary(), std::to_string(c.moves) + " moves \u2014 best possible " +
                                      std::to_string(Tools()->Fewest()));
    EXPECT_EQ(Prefs::Current().GetInt(key, -1), c.after) << "kept " << c.kept;
  }
}

TEST_F(BoardToolsTest, APassKeepsItsHintsOnlyWhenFewerThanThoseKeptAndNoPerfectPassWithAHint) {
  // The single hint of each pass replaces a kept 4 and fills an empty place, but leaves a kept 0
  // alone. A kept 0 is therefore different from nothing kept, which reads as -1.
  const struct {
    int kept;  // -1: none kept yet
    int after;
  } cases[] = {{-1, 1}, {0, 0}, {1, 1}, {4, 1}};
  const std::string key = BoardTools::HintsKey("test", 1), perfect = BoardTools::PerfectKey("test", 1);
  EXPECT_EQ(key, "hints_test_1");
  EXPECT_EQ(perfect, "perfect_test_1");
  for (const auto& c : cases) {
    Prefs::Current().DeleteKey(key);
    if (c.kept >= 0) Prefs::Current().SetInt(key, c.kept);
    LoadColumn();
    SetAngle(3, 5, 0);
    // The tap frees row 2, so (3, 5) is the one tile left for the hint. The hint counts as a move
    // too, hence 2 moves and 1 hint.
    Tap(3, 2);
    Tools()->Hint();  // (3, 5): the water reaches the drain
    t.Frames(40);
    ASSERT_TRUE(party->over);
    EXPECT_EQ(Tools()->Summary(), "2 moves, 1 hint \u2014 best possible " + std::to_string(Tools()->Fewest()));
    EXPECT_EQ(Prefs::Current().GetInt(key, -1), c.after) << "kept " << c.kept;
    EXPECT_FALSE(Prefs::Current().HasKey(perfect));
  }
}

// What the level-complete panel reads of a pass.
TEST(BoardToolsSummary, TheMovesTheHintsAmongThemAndTheFewestPossible) {
  // Needs no board, as both functions work from the three numbers alone. One move or one hint is
  // written in the singular, no hints leaves that part out, and a fewest of -1 leaves out the best
  // possible. Perfect means no hints and exactly the fewest moves: 11 of 11 is, 12 of 11 is not.
  const struct {
    int moves, hints, fewest;
    const char* summary;
    bool perfect;
  } cases[] = {
      {14, 2, 11, "14 moves, 2 hints \u2014 best possible 11", false},
      {11, 0, 11, "11 moves \u2014 best possible 11", true},
      {12, 0, 11, "12 moves \u2014 best possible 11", false},
      {1, 1, 1, "1 move, 1 hint \u2014 best possible 1", false},
      {1, 0, 1, "1 move \u2014 best possible 1", true},
      {0, 0, 0, "0 moves \u2014 best possible 0", true},
      {5, 5, 5, "5 moves, 5 hints \u2014 best possible 5", false},
      {3, 0, -1, "3 moves", false},  // a board no route solves
      {3, 1, -1, "3 moves, 1 hint", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoardTools::Summary(c.moves, c.hints, c.fewest), c.summary);
    EXPECT_EQ(BoardTools::IsPerfect(c.moves, c.hints, c.fewest), c.perfect) << c.summary;
  }
}

TEST_F(BoardToolsTest, TheFewestMovesIsCountedFromTheStartOrientationsOverEveryRoute) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    t->Rand().Seed(seed);
    Load(BeginnerOne());
    // A copy of the board as dealt, before a frame or a move, for a separate count over the routes
    // to compare with the game's own.
    MovesCheck::TurnBoard start;
    start.source = BeginnerOne().start;
    start.drain = BeginnerOne().end;
    for (Pipe* p : t->FindObjectsOfType<Pipe>()) {
      start.shape[static_cast<size_t>(p->Cell())] =
          p->kind == Pipe::Kind::LINE ? TileRules::Shape::Line : TileRules::Shape::Bend;
      // Quarter turns from 0 to 3: 270 gives 3, and 360 comes round to 0.
      start.turn[static_cast<size_t>(p->Cell())] = static_cast<int>(p->angle / 90) % 4;
    }
    const int fewest = MovesCheck::EveryRoute(start.Sides());
    EXPECT_EQ(Tools()->Fewest(), fewest) << "seed " << seed;
    // The solved path is one of the routes, so the cheapest can never need more moves than that
    // path has tiles out of place, at one move a tile.
    EXPECT_LE(fewest, static_cast<int>(OutOfPlace(BeginnerOne()).size())) << "seed " << seed;
  }
}

}  // namespace
