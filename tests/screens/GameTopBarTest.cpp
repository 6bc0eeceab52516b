// The game screen's top bar: the moves, the three tools and the settings, each switched on
// only while it can do something, pressed as a player presses them; the moves fit beside undo.
#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/Text.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/board/BoardTools.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/screens/GameScene.h"
#include "support/BoardFixture.h"
#include "support/GameTestEngine.h"
#include "support/ScreenFixture.h"

namespace {

// Loads the Game scene for one beginner level, taps its tools and tiles, and reads back each
// button's interactable flag and the move text. Play must set the world and level before it loads
// the scene. After each tap the tests run enough frames for the turn to end before they look
// again.
class GameTopBar : public ScreenFixture {
 protected:
  void Play(int level) {
    Intent::world = MakeWorldByKey("beginner");
    Intent::level_id = level;
    Load("Game");
    t.Frames(70);  // the start-up turns are over
  }
  bool On(const char* button) { return t->Find(button)->GetBehaviour<Button>()->interactable(); }
  std::string MovesText() { return t->Find("Moves")->GetBehaviour<Text>()->text; }
  void TapTile(int dx, int dy) {
    Tap(t->WorldToScreen(Pipe::GetByDiscreteCoordinate(dx, dy)->gameObject().Position()));
    t.Frames(40);
  }
};

TEST_F(GameTopBar, EachToolIsOnOnlyWhileItCanDoSomething) {
  Play(1);
  EXPECT_EQ(MovesText(), "Moves 0");
  EXPECT_FALSE(On("UndoButton"));
  EXPECT_TRUE(On("RestartButton"));
  EXPECT_TRUE(On("HintButton"));
  TapTile(3, 4);
  EXPECT_EQ(MovesText(), "Moves 1");
  EXPECT_TRUE(On("UndoButton"));
  TapObject("UndoButton");
  t.Frames(40);
  EXPECT_FALSE(On("UndoButton"));
  EXPECT_EQ(MovesText(), "Moves 1") << "an undo is no move";
  TapObject("HintButton");  // no rewarded ad here: the hint is free
  t.Frames(40);
  EXPECT_EQ(MovesText(), "Moves 2") << "a hint is a move";
  EXPECT_EQ(BoardTools::Current()->UndoSteps(), 0u);
  EXPECT_FALSE(On("UndoButton")) << "undo never takes back a hint";
  TapObject("RestartButton");
  t.Frames(70);
  EXPECT_EQ(interstitials, 0) << "a restart shows no ad";
  EXPECT_EQ(MovesText(), "Moves 0");
  while (BoardTools::Current()->Hint()) t.Frames(40);
  ASSERT_TRUE(t->FindObjectOfType<Party>()->over);
  for (const char* tool : {"UndoButton", "RestartButton", "HintButton"}) EXPECT_FALSE(On(tool)) << tool;
}

TEST_F(GameTopBar, TheSettingsButtonOpensTheSettingsOverTheBoard) {
  Play(1);
  EXPECT_EQ(t->Find("SettingsPanel"), nullptr);
  TapObject("TopBar/SettingsButton");
  t.Frames(40);
  GameObject* panel = t->Find("SettingsPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy());
}

TEST_F(GameTopBar, WithNoLevelToPlayEveryToolIsOff) {
  // The beginner pack ends at level 800, so this number has no level behind it.
  Play(100000);
  for (const char* tool : {"UndoButton", "RestartButton", "HintButton"}) EXPECT_FALSE(On(tool)) << tool;
}

// The moves' text beside the undo button, measured as SDL draws it. The canvas is 720 x 1280
// units at every window size (a window of another shape is letterboxed), so a window changes only
// the pixels behind a unit, and with them the type's hinting: each case is a window's scale.
RectF Drawn(GameObject* o) {
  const Drawable* d = o ? o->GetBehaviour<Drawable>() : nullptr;
  const auto rect = d ? d->DrawnRect() : std::nullopt;
  return rect ? *rect : RectF{};
}

TEST(GameTopBarFit, TheMovesStayBesideUndoAtEveryWindowSizeAndCount) {
  constexpr float kGap = 6;  // clear sky between the text and its neighbours
  const struct {
    const char* window;
    float scale;
  } windows[] = {{"900 x 1400", 1400.f / 1280},
                 {"1920 x 1080 full screen", 1080.f / 1280},
                 {"a narrow 420 x 1000", 420.f / 720},
                 {"1440 x 2560", 2}};
  const struct {
    int moves;
    const char* shown;
  } counts[] = {{9, "Moves 9"},       {99, "Moves 99"},       {999, "Moves 999"},
                {9999, "Moves 9999"}, {10000, "Moves 9999+"}, {23456, "Moves 9999+"}};
  for (const auto& w : windows) {
    GameTestEngineOn<HeadlessBackend> t(w.scale);
    Intent::world = MakeWorldByKey("extra");
    Intent::level_id = Intent::world->Count();  // the widest level number
    t->LoadScene("Game");
    t.Frames(70);
    BoardTools* tools = BoardTools::Current();
    Pipe* tile = t->FindObjectOfType<Pipe>();
    ASSERT_TRUE(tools && tile);
    const RectF undo = Drawn(t->Find("UndoButton/Face"));
    const RectF back = Drawn(t->Find("BackButton"));
    const RectF level = Drawn(t->Find("LevelText"));
    const RectF caption = Drawn(t->Find("LevelCaption"));
    EXPECT_LE(caption.x + caption.w, level.x - 4) << w.window << ": the caption runs into the level's number";
    for (const auto& c : counts) {
      while (tools->Moves() < c.moves) tools->Moved(*tile, tile->angle + 90.f);
      GameObject* moves = t->Find("Moves");
      ASSERT_NE(moves, nullptr);
      EXPECT_EQ(moves->GetBehaviour<Text>()->text, c.shown) << w.window;
      const RectF text = Drawn(moves);
      const std::string at = std::string(w.window) + ", " + c.shown;
      EXPECT_LE(text.x + text.w, undo.x - kGap) << at << ": the text ends under Undo";
      for (const RectF& other : {back, level, caption})
        EXPECT_FALSE(text.Overlaps({other.x - kGap, other.y, other.w + 2 * kGap, other.h})) << at;
      EXPECT_GE(text.y, 0.f) << at;
      EXPECT_LE(text.y + text.h, GameScene::kBarHeight) << at;
    }
  }
}

}  // namespace
