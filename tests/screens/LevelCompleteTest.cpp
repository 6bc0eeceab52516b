// From the water reaching the drain to the next level: the level end, the
// level-complete panel with its stars and continue, and the rate prompt.
#include <gtest/gtest.h>

#include <map>

#include "engine/Button.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/RatePrompt.h"
#include "support/BoardFixture.h"
#include "support/ScreenFixture.h"

namespace {

// Each test drives the real Game scene: Play loads a level, Pass solves it in one stroke, and then
// frames are run by hand so the panel, the ads and the events can be checked at exact moments.
class LevelComplete : public ScreenFixture {
 protected:
  // Belongs to the scene Play loaded last. Pass works through it, so a test that reaches a new
  // Game scene by a tap must point it at the new Party first.
  Party* party = nullptr;

  // The world and the level go into Intent before the load, since the scene is built from them. A
  // failed assert here only returns from Play, not from the test that called it.
  void Play(const std::string& pack, int lvl) {
    Intent::world = MakeWorldByKey(pack);
    Intent::level_id = lvl;
    Load("Game");
    party = t->FindObjectOfType<Party>();
    ASSERT_NE(party, nullptr);
  }
  // Lays every tile as the level was made and lets the party look.
  void Pass() {
    const Level& level = *Intent::GetLevel();
    for (Pipe* p : t->FindObjectsOfType<Pipe>()) {
      // The two cells that count as ends: row 7 in the level's start column and row 0 in its end
      // column. SolvedAngle is told about them apart from the other tiles.
      bool end = (p->dy == 7 && p->dx == level.start) || (p->dy == 0 && p->dx == level.end);
      // A start-up turn may still be running on the tile; left alone, it would go on turning the
      // tile after the solved angle is set.
      t->Tweens().Cancel("RotatePipe" + std::to_string(p->gameObject().GetInstanceID()));
      p->angle = SolvedAngle(level.grid[p->dy][p->dx], end);
      p->gameObject().ResetAndRotate(p->angle);
    }
    // Setting angles by hand tells the party nothing, so the water has to be evaluated here for
    // the pass to be noticed.
    party->UpdateWater();
  }
  // Objects already marked for destruction are left out, so a dialog that was just closed doesn't
  // count even if it is still in the list.
  int Count(const std::string& name) {
    int n = 0;
    for (auto& o : t->Objects()) n += o->Name() == name && !o->DestroyPending();
    return n;
  }
  // Uses find rather than indexing, so a sound that was never played reads as 0 and adds no entry
  // to the backend's counts.
  int Coins() {
    auto& shots = t.backend.Audio().OneShotCounts();
    auto it = shots.find("coin");
    return it == shots.end() ? 0 : it->second;
  }
  GameOverPanel* Panel() { return t->FindObjectOfType<GameOverPanel>(); }
};

TEST_F(LevelComplete, APassStoresProgressCheersAndBringsThePanelASecondLater) {
  Play("beginner", 7);
  // With 6 stored, level 7 is the next one to pass, so the 7 read back after Pass must have been
  // written by the pass itself.
  Prefs::Current().SetInt("best_passed_beginner", 6);
  Pass();
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_beginner"), 7);
  EXPECT_TRUE(party->over);
  EXPECT_EQ(Count("Fireworks"), 3);
  EXPECT_EQ(Coins(), 1);
  for (Pipe* p : t->FindObjectsOfType<Pipe>())
    EXPECT_TRUE(t->Tweens().IsRunning("aScaleUp" + std::to_string(p->gameObject().GetInstanceID())));
  // At 60 frames a second, 59 frames stop just short of the second and the next one completes it,
  // which pins the panel's arrival to a single frame.
  t.Frames(59);
  EXPECT_EQ(Panel(), nullptr);
  t.Frames(1);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Count("BlackOverlay"), 1);
  EXPECT_EQ(Count("YesNoDialog"), 0);  // only on level 5
  t.Frames(1);  // the panel's first frame
  EXPECT_EQ(analytics.Texts(), (std::vector<std::string>{"Level Completed: 7"}));
  EXPECT_EQ(analytics.events[0].parameters[1].value, " Scene: Game");
}

TEST_F(LevelComplete, ALaterEvaluationThatFindsTheDrainAgainCheersAgainButBringsNoSecondPanel) {
  Play("beginner", 3);
  Pass();
  t.Frames(20);
  // The second look falls inside the one-second wait for the panel. The fireworks double from 3 to
  // 6, while the coin sound and the panel stay single.
  party->UpdateWater();
  EXPECT_EQ(Count("Fireworks"), 6);
  EXPECT_EQ(Coins(), 1);
  Seconds(2);
  EXPECT_EQ(Count("GameOverPanel"), 1);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_beginner"), 3);
}

TEST_F(LevelComplete, TheStarsGrowOneAfterAnotherAfterTheOneSecondHold) {
  Play("medium", 2);
  Pass();
  Seconds(1);
  t.Frames(1);  // the panel's start
  GameObject* panel = &Panel()->gameObject();
  // Seconds from the panel's start at which each star reaches full size: the first after 1.5, the
  // others half a second apart.
  const float fullAt[] = {1.5f, 2.f, 2.5f};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->FindChild(GameOverPanel::kStarPaths[i])->LocalScale().x, 0.f);
  float elapsed = 0;
  for (int i = 0; i < 3; ++i) {
    GameObject* star = panel->FindChild(GameOverPanel::kStarPaths[i]);
    // Stops one frame before the star is full. For the first star that is 1.5 * 60 = 90, less one,
    // so 89 frames; for the next ones 30 less one, so 29. Adding 0.5 before the cast rounds to the
    // nearest frame, so a float error can't drop one.
    t.Frames(static_cast<int>((fullAt[i] - elapsed) * 60 + 0.5f) - 1);
    EXPECT_LT(star->LocalScale().x, 1.f) << i;
    t.Frames(1);
    EXPECT_FLOAT_EQ(star->LocalScale().x, 1.f) << i;
    elapsed = fullAt[i];
  }
  EXPECT_FLOAT_EQ(panel->LocalPosition().y, -165);
}

TEST_F(LevelComplete, ContinueAsksForOneAdFirstThenOpensTheNextLevel) {
  Play("hard", 7);
  Pass();
  Seconds(2);
  TapObject("ContinueButton");
  TapObject("ContinueButton");  // a second tap while the board slides out
  // One entry for two taps, and its value is 7: the ad was asked for while Intent still held the
  // finished level, before it moved on to 8.
  EXPECT_EQ(levelAtInterstitial, (std::vector<int>{7}));
  EXPECT_EQ(Intent::level_id, 8);
  EXPECT_EQ(GameOverPanel::blackOverlay, nullptr);
  t.Frames(30);
  Party* next = t->FindObjectOfType<Party>();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, party);
  EXPECT_FALSE(next->over);
  EXPECT_EQ(t->Find("LevelText")->GetBehaviour<Text>()->text, "8");
  EXPECT_EQ(Intent::world->Key(), "hard");
}

TEST_F(LevelComplete, ReplayStartsTheSameLevelAgainFreshlyScrambledWithNoAd) {
  Play("hard", 7);
  // The scrambled angles by cell, taken before Pass overwrites them, to compare with the scramble
  // after the replay.
  std::map<int, float> first;
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) first[p->Cell()] = p->angle;
  Pass();
  Seconds(2);
  TapObject("ReplayButton");
  TapObject("ReplayButton");  // a second tap while the board slides out
  ASSERT_NE(Panel(), nullptr);
  Panel()->OnClickContinue();  // the panel was left: continue does nothing now
  EXPECT_EQ(interstitials, 0) << "a replay shows no ad";
  EXPECT_EQ(Intent::level_id, 7);
  EXPECT_EQ(GameOverPanel::blackOverlay, nullptr);
  t.Frames(30);
  Party* again = t->FindObjectOfType<Party>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, party);
  EXPECT_FALSE(again->over);
  EXPECT_EQ(t->Find("LevelText")->GetBehaviour<Text>()->text, "7");
  EXPECT_EQ(t->Find("Moves")->GetBehaviour<Text>()->text, "Moves 0");
  EXPECT_EQ(Intent::world->Key(), "hard");
  // A fresh scramble may leave some tiles at their former angle by chance, so only one differing
  // tile is asked for, not all of them.
  int moved = 0;
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) moved += p->angle != first.at(p->Cell());
  EXPECT_GT(moved, 0) << "the tiles are scrambled afresh";
  // Pass calls UpdateWater through this pointer, so it has to follow the replayed scene before the
  // level is solved a second time.
  party = again;
  Pass();
  Seconds(2);
  EXPECT_EQ(analytics.Texts(), (std::vector<std::string>{"Level Completed: 7", "Level Completed: 7"}));
  EXPECT_EQ(interstitials, 0);
}

TEST_F(LevelComplete, ContinueAfterThePacksLastLevelLeadsToThePacks) {
  const int last = WorldMedium().Count();
  Play("medium", last);
  Pass();
  Seconds(2);
  Panel()->OnClickContinue();
  Panel()->OnClickContinue();
  // Two calls move the level on only once, to one past the pack's end. No such level exists, which
  // is why the pack screen comes up instead of the Game scene.
  EXPECT_EQ(Intent::level_id, last + 1);
  EXPECT_TRUE(FramesUntil("WorldSelection", 31));
  t.Frames(1);
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(t->Find("medium/Count")->GetBehaviour<Text>()->text,
            std::to_string(last) + "/" + std::to_string(last));
}

// The panels are created directly, with no pass before them. The overlay is a static pointer: the
// second Create must reuse the object it finds there, and loading a scene must clear it.
TEST_F(LevelComplete, ASecondPanelInTheSameSceneSharesTheOverlay) {
  Play("beginner", 1);
  GameOverPanel::Create();
  GameObject* overlay = GameOverPanel::blackOverlay;
  GameOverPanel::Create();
  t.Frames(1);
  EXPECT_EQ(GameOverPanel::blackOverlay, overlay);
  EXPECT_EQ(Count("BlackOverlay"), 1);
  EXPECT_EQ(Count("GameOverPanel"), 2);
  Load("Game");  // the overlay goes with its scene
  EXPECT_EQ(GameOverPanel::blackOverlay, nullptr);
}

// One level and stored ask count, with the outcome expected. An askedBefore of 0 stands for a key
// that isn't stored at all, as on a fresh install.
struct RateCase {
  int lvl;
  int askedBefore;
  bool shown;
};

TEST_F(LevelComplete, TheRatePromptComesOnLevelFiveOfAFreshInstallOnly) {
  const RateCase cases[] = {{5, 0, true}, {5, 1, false}, {5, 7, false}, {4, 0, false}, {6, 0, false}};
  for (const RateCase& c : cases) {
    Prefs::Current().DeleteKey(RatePrompt::kAskedKey);
    if (c.askedBefore) Prefs::Current().SetInt(RatePrompt::kAskedKey, c.askedBefore);
    // Loading the scene anew for each case removes the dialog of the case before, so the count
    // below starts from none.
    Play("extra", c.lvl);
    EXPECT_EQ(RatePrompt::Show("rate_header"), c.shown) << c.lvl << "/" << c.askedBefore;
    t.Frames(1);
    EXPECT_EQ(Count("YesNoDialog"), c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(Prefs::Current().GetInt(RatePrompt::kAskedKey), 1);  // before any answer
    }
  }
}

TEST_F(LevelComplete, YesOpensTheStoreAndEitherAnswerLeavesThePanelAsItWas) {
  for (const char* answer : {"YesNoDialog/Yes", "YesNoDialog/No"}) {
    // The first round stores the key as soon as the prompt is shown; without deleting it, the
    // second answer would never get a dialog to press.
    Prefs::Current().DeleteKey(RatePrompt::kAskedKey);
    links.opened.clear();
    Play("beginner", 5);
    Pass();
    Seconds(2);
    ASSERT_EQ(Count("YesNoDialog"), 1);
    EXPECT_EQ(t->Find("YesNoDialog/Title")->GetBehaviour<Text>()->text, "Hello !");
    EXPECT_EQ(t->Find("YesNoDialog/Text")->GetBehaviour<Text>()->text,
              "Can you help us and rate the game with 5 stars ?");
    TapObject("ContinueButton");  // under the dialog: not reachable
    EXPECT_EQ(Intent::level_id, 5);
    TapObject(answer);
    t.Frames(1);
    EXPECT_EQ(Count("YesNoDialog"), 0);
    EXPECT_EQ(Count("GameOverPanel"), 1);
    bool yes = std::string(answer).ends_with("Yes");
    EXPECT_EQ(links.opened, yes ? std::vector<std::string>{"market://details?id=com.aqueduct.game"}
                                : std::vector<std::string>{});
  }
  // The key is deliberately kept from the loop above: it is shared by all packs, so one prompt in
  // beginner also silences level 5 of medium.
  Play("medium", 5);  // level 5 of another pack: asked already
  Pass();
  Seconds(2);
  EXPECT_EQ(Count("YesNoDialog"), 0);
}

// As on every phone, back closes the open dialog first; only the next back
// leaves the level, by the Game scene's back map (the panel is no dialog).
TEST_F(LevelComplete, TheBackKeyClosesTheRatePromptBeforeItLeavesTheLevel) {
  Prefs::Current().DeleteKey(RatePrompt::kAskedKey);
  Play("beginner", 5);
  Pass();
  Seconds(2);
  ASSERT_EQ(Count("YesNoDialog"), 1);
  Back();
  t.Frames(1);
  EXPECT_EQ(Count("YesNoDialog"), 0);
  EXPECT_EQ(Count("GameOverPanel"), 1);
  // A scene change takes half a second, so a full second would reveal one started by the first
  // back press.
  Seconds(1);
  EXPECT_EQ(t->ActiveSceneName(), "Game");
  EXPECT_TRUE(links.opened.empty());
  Back();
  Seconds(1);
  EXPECT_EQ(t->ActiveSceneName(), "LevelSelection");
}

}  // namespace
