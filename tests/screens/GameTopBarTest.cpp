// The game screen's top bar: the moves, the three tools and the settings, each switched on
// only while it can do something, pressed as a player presses them.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Text.h"
#include "game/board/BoardTools.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "support/BoardFixture.h"
#include "support/ScreenFixture.h"

namespace {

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
  Play(100000);
  for (const char* tool : {"UndoButton", "RestartButton", "HintButton"}) EXPECT_FALSE(On(tool)) << tool;
}

}  // namespace
