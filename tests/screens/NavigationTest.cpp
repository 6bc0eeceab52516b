// Scene changes as the player sees them: the slides in and out, the timing of
// the load, the back map from every screen (and where back would leave the
// game), and taps and back presses that come while a screen is leaving.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Motion.h"
#include "engine/Prefs.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"
#include "game/screens/TweenComer.h"
#include "support/ScreenFixture.h"

namespace {

class Navigation : public ScreenFixture {
 protected:
  Navigation() {
    Intent::world = std::make_unique<WorldBeginner>();
    Intent::level_id = 1;
    // A bare screen: a camera and three panels, one of each marker, at x or y 100.
    t->Scenes().Add("Panels", [] {
      Engine& e = Engine::Current();
      e.CreateObject("Main Camera")->AddBehaviour<Camera>();
      e.Find("Main Camera")->AddBehaviour<CameraScene>();
      GameObject* canvas = e.CreateObject("Canvas");
      canvas->AddBehaviour<Canvas>();
      auto panel = [&](const char* name) {
        GameObject* p = e.CreateObject(name, canvas);
        p->SetLocalPosition({100, 100, 0});
        return p;
      };
      panel("Right")->AddBehaviour<TweenRightComer>();
      panel("Up")->AddBehaviour<TweenUpComer>();
      panel("Down")->AddBehaviour<TweenDownComer>();
    });
    // A screen with no back of its own, as the loading screen.
    t->Scenes().Add("Bare", [] { Engine::Current().CreateObject("Main Camera")->AddBehaviour<Camera>(); });
  }
  ~Navigation() override { CameraScene::backFromHome = nullptr; }
  float CameraY() { return t->Find("Main Camera")->LocalPosition().y; }
  Vec3 At(const char* name) { return t->Find(name)->LocalPosition(); }
};

TEST_F(Navigation, PanelsComeInFromTheirSidesAndLeaveByTheOppositeOnes) {
  Load("Panels");
  EXPECT_FLOAT_EQ(CameraY(), 12.8f);  // from the very first frame, no flash of the end place
  EXPECT_FLOAT_EQ(At("Right").x, 820);
  EXPECT_FLOAT_EQ(At("Up").y, 820);
  EXPECT_FLOAT_EQ(At("Down").y, -620);
  t.Frames(30);
  EXPECT_FLOAT_EQ(At("Right").x, 100);
  EXPECT_FLOAT_EQ(At("Up").y, 100);
  EXPECT_GT(CameraY(), 0.f);  // the camera takes a whole second
  t.Frames(30);
  EXPECT_FLOAT_EQ(CameraY(), 0);

  CameraScene::ChangeScene("Home");
  t.Frames(29);
  ASSERT_EQ(t->ActiveSceneName(), "Panels");
  EXPECT_NEAR(At("Right").x, -620, 3);
  EXPECT_NEAR(At("Up").y, 820, 3);
  EXPECT_NEAR(At("Down").y, -620, 3);
  EXPECT_NEAR(CameraY(), -12.8f, 0.01f);
  t.Frames(1);  // 0.5 s after the request
  EXPECT_EQ(t->ActiveSceneName(), "Home");
}

TEST_F(Navigation, AChangeDuringTheEntranceLeavesFromMidSlideAndTheCameraFromZero) {
  Load("Panels");
  Seconds(0.2f);
  float midway = At("Right").x;
  ASSERT_GT(midway, 100.f);
  CameraScene::ChangeScene("Home");
  EXPECT_FLOAT_EQ(CameraY(), 0);
  t.Frames(1);
  EXPECT_LT(At("Right").x, midway);  // on its way out from where it stood
  EXPECT_TRUE(FramesUntil("Home", 30));
}

TEST_F(Navigation, ASecondChangeDuringTheSlideReplacesTheFirst) {
  Load("Panels");
  Seconds(1);
  CameraScene::ChangeScene("Home");
  Seconds(0.25f);
  CameraScene::ChangeScene("WorldSelection");
  t.Frames(29);
  EXPECT_EQ(t->ActiveSceneName(), "Panels");  // the first change never loads
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneName(), "WorldSelection");
}

// ------------------------------------------------------------ reduced motion

class ReducedMotion : public Navigation {
 protected:
  ReducedMotion() { Motion::SetReduced(true); }
  // The cover's opacity; -1 once it is gone.
  float Cover() {
    GameObject* cover = t->Find("SceneFade");
    return cover ? cover->GetBehaviour<Image>()->color.a : -1;
  }
};

TEST_F(ReducedMotion, TheSceneFadesInAndOutWhereItWouldSlideAndNothingMoves) {
  Load("Panels");
  EXPECT_FLOAT_EQ(CameraY(), 0);
  EXPECT_GT(Cover(), 0.8f);  // from the very first frame, nothing shows uncovered
  EXPECT_FALSE(t->Find("SceneFade")->GetBehaviour<Image>()->RaycastTarget());
  Seconds(CameraScene::kFadeSeconds);
  EXPECT_EQ(Cover(), -1) << "gone once the scene shows";
  for (const char* panel : {"Right", "Up", "Down"}) {
    EXPECT_FLOAT_EQ(At(panel).x, 100) << panel;
    EXPECT_FLOAT_EQ(At(panel).y, 100) << panel;
  }

  CameraScene::ChangeScene("Home");
  t.Frames(9);
  const float half = Cover();
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  EXPECT_FLOAT_EQ(CameraY(), 0);
  EXPECT_FLOAT_EQ(At("Right").x, 100);
  t.Frames(8);
  EXPECT_EQ(t->ActiveSceneName(), "Panels");
  t.Frames(1);  // kFadeSeconds after the request
  EXPECT_EQ(t->ActiveSceneName(), "Home");
}

TEST_F(ReducedMotion, AChangeDuringTheFadeReplacesItAndLoadsOnce) {
  const struct {
    const char* name;
    float after;  // seconds after the scene started
  } cases[] = {{"during the fade-in", 0.1f}, {"during a fade-out", 1.2f}};
  for (auto& c : cases) {
    Load("Panels");
    if (c.after > 1) {
      Seconds(1);
      CameraScene::ChangeScene("Home");
      Seconds(c.after - 1);
    } else {
      Seconds(c.after);
    }
    CameraScene::ChangeScene("WorldSelection");
    t.Frames(17);
    EXPECT_EQ(t->ActiveSceneName(), "Panels") << c.name;
    t.Frames(1);
    EXPECT_EQ(t->ActiveSceneName(), "WorldSelection") << c.name << ": the first change never loads";
  }
}

struct BackCase {
  const char* from;
  const char* to;  // nullptr: the app quits
  int interstitials;
  bool button = true;  // has an on-screen back button
};

class BackMap : public Navigation, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackMap, TheBackKeyAndTheOnScreenButtonGoOneStepBack) {
  const BackCase& c = GetParam();
  for (bool onScreen : {false, true}) {
    if (onScreen && !c.button) continue;
    interstitials = 0;
    Load(c.from);
    Seconds(1);
    if (onScreen)
      TapObject("BackButton");
    else
      Back();
    if (!c.to) {
      EXPECT_TRUE(t->QuitRequested()) << c.from;
      EXPECT_EQ(t->ExitCode(), 0);
      continue;
    }
    EXPECT_FALSE(t->QuitRequested());
    EXPECT_TRUE(FramesUntil(c.to, 40)) << c.from << (onScreen ? " (button)" : " (key)");
    EXPECT_EQ(interstitials, c.interstitials) << c.from;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackMap,
                         ::testing::Values(BackCase{"Game", "LevelSelection", 1},
                                           BackCase{"LevelSelection", "WorldSelection", 0},
                                           BackCase{"WorldSelection", "Home", 0}, BackCase{"Home", nullptr, 0},
                                           BackCase{"Panels", "Home", 0, false}),
                         [](const auto& c) { return std::string(c.param.from); });

TEST_F(Navigation, TheHomeButtonOfTheLevelsGoesHomeWithoutAnAd) {
  Load("LevelSelection");
  Seconds(1);
  TapObject("HomeButton");
  EXPECT_TRUE(FramesUntil("Home", 40));
  EXPECT_EQ(interstitials, 0);
}

TEST_F(Navigation, TapsOnALeavingScreenDoNothing) {
  Load("WorldSelection");
  Seconds(1);
  GameObject* medium = t->Find("medium");
  Vec2 mediumAt = ScreenPoint(medium);
  TapObject("beginner");
  Tap(mediumAt);  // a second card while the first choice slides out
  EXPECT_TRUE(FramesUntil("LevelSelection", 40));
  EXPECT_EQ(Intent::world->Key(), "beginner");
}

TEST_F(Navigation, BackPressedOverAndOverFromTheGameWalksBackOneScreenAtATime) {
  Load("Game");
  for (int i = 0; i < 5; ++i) Back();  // all before the slide ends: one step
  EXPECT_TRUE(FramesUntil("LevelSelection", 40));
  Seconds(1);
  EXPECT_EQ(t->ActiveSceneName(), "LevelSelection");
  for (const char* next : {"WorldSelection", "Home"}) {
    Back();
    EXPECT_TRUE(FramesUntil(next, 40));
  }
  EXPECT_FALSE(t->QuitRequested());
  Back();
  EXPECT_TRUE(t->QuitRequested());
}

struct LeaveCase {
  const char* scene;
  bool settingsOpen;
  bool leaves;
};

TEST_F(Navigation, BackLeavesTheGameOnlyFromTheHomeScreenWithNothingOpenOrFromAScreenWithoutABack) {
  const LeaveCase cases[] = {
      {"Home", false, true},  {"Home", true, false}, {"WorldSelection", false, false}, {"LevelSelection", false, false},
      {"Game", false, false}, {"Game", true, false}, {"Panels", false, false},         {"Bare", false, true}};
  for (const LeaveCase& c : cases) {
    Load(c.scene);
    Seconds(1);
    if (c.settingsOpen) TapObject("SettingsButton");
    EXPECT_EQ(CameraScene::BackLeavesGame(), c.leaves) << c.scene << (c.settingsOpen ? " with the settings open" : "");
  }
}

TEST_F(Navigation, WhereTheAppDoesNotQuitBackOnTheHomeScreenRunsItsHookAndTheGameGoesOn) {
  int asked = 0;
  CameraScene::backFromHome = [&asked] { ++asked; };
  Load("Home");
  Seconds(1);
  Back();
  Seconds(1);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(t->QuitRequested());
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  TapObject("PlayButton");  // still playing
  EXPECT_TRUE(FramesUntil("WorldSelection", 40));
  EXPECT_EQ(asked, 1);
}

}  // namespace
