// The settings panel: opened over any screen, each switch stored at once and
// shown again from the store, music and sounds in step with the home screen's
// own switches, full screen only where the app offers it, and closed by its
// button or the back key.
#include <gtest/gtest.h>

#include "engine/Motion.h"
#include "engine/Prefs.h"
#include "engine/Toggle.h"
#include "game/audio/MusicManager.h"
#include "game/board/WaterPattern.h"
#include "game/levels/Intent.h"
#include "game/screens/SettingsPanel.h"
#include "support/ScreenFixture.h"

namespace {

// A pack and level are chosen up front because the tests load the level selection and the game
// directly, without passing through a card that would choose them.
class Settings : public ScreenFixture {
 protected:
  Settings() {
    Intent::world = std::make_unique<WorldBeginner>();
    Intent::level_id = 1;
  }
  // The callback is static, and one test gives it a lambda holding a reference to a local vector.
  // Clearing it keeps that reference from outliving the test and the full-screen switch from
  // appearing in the next one.
  ~Settings() override { SettingsPanel::applyFullscreen = nullptr; }

  // Gives null for a missing object instead of failing, so a test can also expect that a switch is
  // absent.
  Toggle* Switch(const std::string& path) {
    GameObject* o = t->Find(path);
    return o ? o->GetBehaviour<Toggle>() : nullptr;
  }
  // Opens the panel and lets it start.
  void Open() {
    ASSERT_NE(SettingsPanel::Open(), nullptr);
    t.Frames(1);
  }
};

// On each screen the panel is ended twice, once by its button and once by the back key, with a
// frame after each for it to go. The scene name is compared last, because back must be used up by
// the panel and not also leave the screen below.
TEST_F(Settings, OpensOnceOverEveryScreenAndCloseOrBackEndsIt) {
  for (const char* scene : {"Home", "WorldSelection", "LevelSelection", "Game"}) {
    Load(scene);
    Seconds(1);
    GameObject* panel = SettingsPanel::Open();
    ASSERT_NE(panel, nullptr) << scene;
    EXPECT_EQ(SettingsPanel::Open(), panel) << scene << ": a second open keeps the first";
    t.Frames(1);
    EXPECT_NE(t->Find("Canvas/SettingsPanel/ReducedMotionToggle"), nullptr) << scene;
    TapObject("SettingsPanel/CloseButton");
    t.Frames(1);
    EXPECT_EQ(t->Find("SettingsPanel"), nullptr) << scene;
    Open();
    Back();
    t.Frames(1);
    EXPECT_EQ(t->Find("SettingsPanel"), nullptr) << scene;
    EXPECT_EQ(t->ActiveSceneName(), scene) << "back closed the panel, not the screen";
  }
}

TEST_F(Settings, TheHomeScreenOpensItFromItsSettingsButton) {
  Load("Home");
  Seconds(1);
  TapObject("SettingsButton");
  EXPECT_NE(t->Find("SettingsPanel"), nullptr);
}

// The two mute keys are the reverse of their switches: mute stored as 1 shows off, and a tap
// stores 0. The other keys match theirs, so reduced motion stored as 1 shows on.
TEST_F(Settings, EachSwitchShowsTheStoredChoiceAndStoresANewOneAtOnce) {
  const struct {
    const char* toggle;
    const char* key;
    int stored, whenTapped;  // the key's value before and after a tap
    bool shownOn;
  } cases[] = {{"MusicToggle", "mute", 1, 0, false},
               {"SoundsToggle", "fx_mute", 0, 1, true},
               {"ReducedMotionToggle", Motion::kKey, 1, 0, true},
               {"WaterPatternToggle", WaterPattern::kKey, 0, 1, false},
               {"FullscreenToggle", SettingsPanel::kFullscreenKey, 0, 1, false}};
  // The full-screen switch exists only while this callback is set, so an empty one is enough to
  // put it in the panel.
  SettingsPanel::applyFullscreen = [](bool) {};
  for (auto& c : cases) Prefs::Current().SetInt(c.key, c.stored);
  Load("Home");
  Seconds(1);
  Open();
  for (auto& c : cases) {
    const std::string path = std::string("SettingsPanel/") + c.toggle;
    ASSERT_NE(Switch(path), nullptr) << c.toggle;
    EXPECT_EQ(Switch(path)->isOn(), c.shownOn) << c.toggle;
    TapObject(path);
    // The default of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(Prefs::Current().GetInt(c.key, -1), c.whenTapped) << c.toggle;
  }
  EXPECT_FALSE(MusicManager::IsMusicMuted());
  EXPECT_TRUE(MusicManager::IsFXMuted());
  EXPECT_FALSE(Motion::Reduced());
  EXPECT_TRUE(WaterPattern::Enabled());
}

// The home switches are looked up once and kept, so the later checks prove that those same objects
// changed while the panel was open. Both places have a MusicToggle, and the parent in the path
// tells them apart.
TEST_F(Settings, MusicAndSoundsStayInStepWithTheHomeScreensSwitches) {
  Load("Home");
  Seconds(1);
  Toggle* homeMusic = Switch("Switches/MusicToggle");
  Toggle* homeFX = Switch("Switches/FXToggle");
  TapObject("Switches/MusicToggle");  // music off on the home screen
  ASSERT_FALSE(homeMusic->isOn());
  Open();
  EXPECT_FALSE(Switch("SettingsPanel/MusicToggle")->isOn());
  TapObject("SettingsPanel/MusicToggle");
  TapObject("SettingsPanel/SoundsToggle");
  EXPECT_TRUE(homeMusic->isOn());
  EXPECT_FALSE(homeFX->isOn());
  EXPECT_FALSE(MusicManager::IsMusicMuted());
  EXPECT_TRUE(MusicManager::IsFXMuted());
}

TEST_F(Settings, FullScreenIsASwitchOnlyWhereTheAppOffersIt) {
  Load("Home");
  Seconds(1);
  Open();
  EXPECT_EQ(Switch("SettingsPanel/FullscreenToggle"), nullptr);
  // The panel has to be closed first, since opening it again would return the one already up,
  // which was built without the switch.
  TapObject("SettingsPanel/CloseButton");

  std::vector<bool> asked;
  SettingsPanel::applyFullscreen = [&asked](bool on) { asked.push_back(on); };
  Open();
  TapObject("SettingsPanel/FullscreenToggle");
  TapObject("SettingsPanel/FullscreenToggle");
  // Each tap passes the new state to the app at once, on and then off, and the store ends with the
  // last one.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  EXPECT_EQ(Prefs::Current().GetInt(SettingsPanel::kFullscreenKey, -1), 0);
}

}  // namespace
