// The loading, home and pack-selection screens: what they show from the
// stored progress and switches, and where their controls lead.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdScript.h"
#include "game/levels/Intent.h"
#include "game/levels/PackInfo.h"
#include "game/screens/LoadingScreen.h"
#include "game/audio/MusicManager.h"
#include "game/screens/PackCards.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SelectWorld.h"
#include "game/screens/Toast.h"
#include "game/screens/WorldSelectionButton.h"
#include "platform/PlatformTestSupport.h"
#include "platform/share/DesktopShareSheet.h"
#include "support/ScreenFixture.h"

namespace {

// The loading screen's object in the scene's dump, as a page or a script reads it.
nlohmann::json LoadingInDump(GameTestEngine& t) {
  // The dump stays in a named local because the loop walks a reference into it; ranging over part
  // of a temporary would leave that reference dangling before C++23.
  const nlohmann::json dump = t->Dump();
  for (const auto& o : dump["objects"])
    if (o["path"] == "LoadingScreen") return o;
  // An empty object, not a null: value() on an object returns its default for a missing key, while
  // on a null it throws. So with no LoadingScreen in the dump, callers read -1 and their
  // expectation fails plainly.
  return nlohmann::json::object();
}

// Counts frames from the one after the scene loads until barFilled() turns true, then steps once
// more to see the scene change. Filling the bar and opening Home are thus checked as two separate
// frames.
TEST(LoadingScreen, MakesTheAdManagerFillsTheBarIn1112FramesAndOpensHomeOneFrameLater) {
  GameTestEngine t;
  t->LoadScene("LoadingScene");
  t.Frames(1);
  ASSERT_NE(AdsManager::Instance, nullptr);
  // Taken while the loading scene is still up, so that after the change to Home the same object
  // can be checked to be alive and to still hold the instance.
  GameObject* manager = &AdsManager::Instance->gameObject();
  LoadingScreen* screen = LoadingScreen::instance;
  ASSERT_NE(screen, nullptr);
  Image* bar = t->Find("LoadingBarHolder/Fill")->GetBehaviour<Image>();
  int frames = 0;
  // The cap of 2000 ends the loop if the bar never fills; the count would then be 2000 and fail
  // the check for 1112.
  while (!screen->barFilled() && frames < 2000) {
    t.Frames(1);
    ++frames;
    // Half of 1112, so the fill and the dumped progress should both read 0.5 here.
    if (frames == 556) {
      EXPECT_NEAR(bar->fillAmount, 0.5f, 0.001f);
      // The dump shows the bar's value, so a page can follow the wait.
      EXPECT_NEAR(LoadingInDump(t).value("progress", -1.f), 0.5f, 0.001f);
    }
  }
  EXPECT_EQ(frames, 1112);
  // The field itself ends above 1 while the dump reports exactly 1, so a reader of the dump gets a
  // fraction that stops at full.
  EXPECT_FLOAT_EQ(screen->progressValue, 1.1f);
  // Full, not past it.
  EXPECT_FLOAT_EQ(LoadingInDump(t).value("progress", -1.f), 1.f);
  EXPECT_FALSE(t->Find("LoadingBarHolder"));  // hidden
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  EXPECT_EQ(LoadingScreen::instance, nullptr);
  EXPECT_EQ(AdsManager::Instance, manager->GetBehaviour<AdsManager>());  // kept
  EXPECT_TRUE(t->IsAlive(manager));
}

// Writing progressValue is enough to end the wait: the next frame reports the bar filled and the
// one after opens Home. The 200 further frames leave time for a late second scene change to show
// itself.
TEST(LoadingScreen, ProgressSetFromOutsideEndsTheWaitAtTheNextFrameAndOnlyOnce) {
  GameTestEngine t;
  t->LoadScene("LoadingScene");
  t.Frames(11);
  LoadingScreen* screen = LoadingScreen::instance;
  Image* bar = t->Find("LoadingBarHolder/Fill")->GetBehaviour<Image>();
  screen->progressValue = 1;
  t.Frames(1);
  EXPECT_TRUE(screen->barFilled());
  // The wait ends on progressValue, not on the picture: the bar's fill still reads 0 although
  // barFilled() is already true.
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  t.Frames(200);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
}

// The hook is empty before the screen exists, set while it is up and empty again afterwards.
// Calling it stands for the ad being shown, and Home follows within two frames, as when progress
// is set from outside.
TEST(LoadingScreen, WhileUpItLetsTheLaunchTimeAdCompleteItsBar) {
  GameTestEngine t;
  EXPECT_FALSE(AppOpenAdScript::onLaunchAdShown);
  t->LoadScene("LoadingScene");
  t.Frames(11);
  // Fatal on failure, because the next line calls the hook.
  ASSERT_TRUE(AppOpenAdScript::onLaunchAdShown);
  AppOpenAdScript::onLaunchAdShown();
  t.Frames(2);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  EXPECT_FALSE(AppOpenAdScript::onLaunchAdShown) << "cleared as the screen went";
}

// An empty subclass, so that these tests run on the shared fixture under the suite name Home.
class Home : public ScreenFixture {};

TEST_F(Home, TheSwitchesShowTheStoredChoicesAndStoreNewOnesAtOnce) {
  // Stored before the load, as the screen must pick it up while it is built. Only music has a
  // stored choice here; the effects switch shows its default, on.
  Prefs::Current().SetInt("mute", 1);
  Load("Home");
  Toggle* music = t->Find("MusicToggle")->GetBehaviour<Toggle>();
  Toggle* fx = t->Find("FXToggle")->GetBehaviour<Toggle>();
  EXPECT_FALSE(music->isOn());
  EXPECT_TRUE(fx->isOn());
  Seconds(1);
  TapObject("FXToggle");
  // A switch that is on means not muted, so the two senses are opposite: tapping effects from on
  // to off mutes them, and tapping music from off to on unmutes it.
  EXPECT_TRUE(MusicManager::IsFXMuted());
  TapObject("MusicToggle");
  EXPECT_FALSE(MusicManager::IsMusicMuted());
}

TEST_F(Home, PlayAsksForOneInterstitialThenSlidesToThePacks) {
  Load("Home");
  Seconds(1);
  TapObject("PlayButton");
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  // Still on Home right after the tap and on the packs within 31 frames: together these tell a
  // slide from a direct load.
  EXPECT_TRUE(FramesUntil("WorldSelection", 31));
}

TEST_F(Home, TheStoreButtonOpensTheStorePage) {
  Load("Home");
  Seconds(1);
  TapObject("StoreButton");
  // Comparing the whole list also proves that one tap opens just one link.
  EXPECT_EQ(links.opened, (std::vector<std::string>{ScreensConfig::Current().storePage}));
}

// The invite button shares the invitation through the share sheet; on a
// desktop that only copies it, so a toast confirms it (or says it failed).
TEST_F(Home, TheInviteButtonSharesTheInvitationAndAToastSaysWhatHappened) {
  const struct {
    bool clipboardWorks;
    const char* toast;
  } cases[] = {{true, "Invitation copied"}, {false, "Could not share the invitation"}};
  for (const auto& c : cases) {
    std::vector<std::string> clipboard;
    DesktopShareSheet sheet(
        [&](const std::string& text) {
          // The text is recorded before the result is returned, so the failing case also shows
          // what was offered to the clipboard.
          clipboard.push_back(text);
          return c.clipboardWorks;
        },
        "com.aqueduct.game");
    // The sheet lives on the stack for one pass and is registered by pointer, so it is
    // unregistered at the end of the pass, before it is destroyed.
    ShareSheet::SetCurrent(&sheet);
    Load("Home");
    Seconds(1);
    TapObject("Switches/InviteButton");
    ASSERT_EQ(clipboard.size(), 1u) << c.toast;
    EXPECT_EQ(clipboard[0], ScreensConfig::Current().invite);
    EXPECT_NE(clipboard[0].find("https://"), std::string::npos) << "the invitation carries the store link";
    GameObject* toast = t->Find("Toast/Pill/Message");
    ASSERT_NE(toast, nullptr) << c.toast;
    EXPECT_EQ(toast->GetBehaviour<Text>()->text, c.toast);
    // A tenth of a second past the toast's own time, so the check does not fall on the very frame
    // where it ends.
    Seconds(Toast::kSeconds + 0.1f);
    EXPECT_EQ(t->Find("Toast"), nullptr) << "the toast goes by itself";
    ShareSheet::SetCurrent(nullptr);
  }
}

TEST_F(Home, TheQuickPlayLineShowsTheBeginnerProgressAndOpensItsLevels) {
  Prefs::Current().SetInt("best_passed_beginner", 96);
  // Starts from a different pack, so finding "beginner" at the end proves that the tap chose it.
  // The text expects 12% because 96 of 800 levels is exactly 12.
  Intent::world = std::make_unique<WorldHard>();
  Load("Home");
  GameObject* quick = t->Find("QuickPlay");
  EXPECT_EQ(quick->GetBehaviour<Text>()->text, "Quick play: Beginner - 12%");
  Seconds(1);
  Tap(t->WorldToScreen(quick->Position()));
  t.Frames(1);
  EXPECT_EQ(t->ActiveSceneName(), "LevelSelection");  // directly, no slide
  EXPECT_EQ(Intent::world->Key(), "beginner");
}

TEST_F(Home, TheWorldObjectsActOnlyOnAReleaseOverThem) {
  Load("Home");
  Seconds(1);
  GameObject* button = t->CreateObject("ToPacks");
  button->SetLocalPosition({0, 2, 0});
  button->AddBehaviour<Collider>(Vec2{2, 1});
  button->AddBehaviour<WorldSelectionButton>();
  Vec2 on = t->WorldToScreen({0, 2, 0});
  t.Press(on);
  t.Frames(1);
  t.Release({on.x, on.y + 200});  // slid off before letting go
  t.Frames(2);
  EXPECT_EQ(t->ActiveSceneName(), "Home");
  // The same point with a full tap does work, which shows that the first attempt failed because of
  // where the finger was released and not because the press missed the collider.
  Tap(on);
  EXPECT_EQ(t->ActiveSceneName(), "WorldSelection");  // directly, no slide
}

TEST(SelectWorld, ShowsWholePercentsRoundedDown) {
  GameTestEngine t;
  const struct {
    int passed, percent;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {96, 12}, {799, 99}, {800, 100}, {5000, 100}};
  for (auto& c : cases) {
    Prefs::Current().SetInt("best_passed_beginner", c.passed);
    WorldBeginner pack;
    EXPECT_EQ(SelectWorld::ProgressPercent(pack), c.percent) << c.passed;
  }
  World empty;  // no levels: no division by zero
  EXPECT_EQ(SelectWorld::ProgressPercent(empty), 0);
}

class Packs : public ScreenFixture {
 protected:
  // Cards are named after their pack's key, so the key alone leads to the card's count text.
  std::string Count(const std::string& key) { return t->Find(key + "/Count")->GetBehaviour<Text>()->text; }
};

TEST_F(Packs, EachCardShowsPassedOverLevelsFromTheStore) {
  // Beginner's count comes from this key here, with no best_passed_beginner set by the test, while
  // hard uses a key of its own. Medium and extra get nothing and must show 0.
  Prefs::Current().SetInt("best_level_passed", 40);
  Prefs::Current().SetInt("best_passed_hard", 12);
  Load("WorldSelection");
  EXPECT_EQ(Count("beginner"), "40/800");
  EXPECT_EQ(Count("medium"), "0/800");
  EXPECT_EQ(Count("hard"), "12/800");
  EXPECT_EQ(Count("extra"), "0/1100");
}

TEST_F(Packs, ACardChoosesItsPackAndKeepsTheLevelNumberUntilALevelIsPressed) {
  for (size_t i = 0; i < PackInfo::All().size(); ++i) {
    const PackInfo& pack = PackInfo::All()[i];
    // Set again for each pack; nothing else in the test writes it, so reading 17 after the tap
    // proves that choosing a card left the level number alone.
    Intent::level_id = 17;
    Load("WorldSelection");
    Seconds(1);
    // Where there are more cards than fit, the player scrolls this one up first.
    if (auto* scroll = t->FindObjectOfType<ScrollView>()) scroll->SetScrollOffset(PackCards::kPitch * static_cast<float>(i));
    TapObject(pack.key);  // each card is named after its pack
    EXPECT_TRUE(FramesUntil("LevelSelection", 31)) << pack.key;
    EXPECT_EQ(Intent::world->Key(), pack.key);
    EXPECT_EQ(Intent::level_id, 17);
  }
}

TEST(ScreensConfig, ABadFileNamesItsFieldAndLeavesTheConfigAlone) {
  // The cases are edits of the game's real settings file, so each differs from a valid config by a
  // single replacement.
  const std::string good = Assets::ReadFile(std::string(AQ_ASSETS_DIR) + "/config/screens.json");
  ScreensConfig config;
  std::string error;
  // The unedited text must parse first; otherwise a failure below could come from the file and not
  // from the edit.
  ASSERT_TRUE(ScreensConfig::Parse(good, "screens.json", config, error)) << error;
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"\"#7A3B22\"", "\"brown\"", "screens.json: field \"colors.panelText\" must be a colour like"},
      {"\"overlay\"", "\"overlayy\"", "screens.json: field \"colors.overlay\" is missing"},
      {"\"extra\": \"#7E4CC0\"", "\"extras\": \"#7E4CC0\"",
       "screens.json: field \"colors.extra\" is missing (the card of pack \"extra\")"},
      {"\"#7E4CC0\"", "\"purple\"", "screens.json: field \"colors.extra\" must be a colour like"},
      {"\"storePage\"", "\"storePages\"", "screens.json: field \"storePages\" is not a screens setting"},
      {"\"invite\"", "\"invites\"", "screens.json: field \"invites\" is not a screens setting"},
      {"{", "[", "screens.json: not valid JSON"},
      {"\"hoverScale\": 1.06", "\"hoverScale\": 7", "screens.json: field \"buttons.hoverScale\" must be a number from 0.5 to 2 (got 7)"},
      {"\"pressShade\"", "\"pressShadow\"", "screens.json: field \"buttons.pressShade\" is missing"},
  };
  for (auto& c : cases) {
    std::string text = good;
    // Checked first because replace() throws when given npos as its position.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from << " is no longer in the file";
    text.replace(text.find(c.from), c.from.size(), c.to);
    // Each case parses into a fresh copy of the good config, so a change made by a failed parse
    // would show against the original.
    ScreensConfig untouched = config;
    EXPECT_FALSE(ScreensConfig::Parse(text, "screens.json", untouched, error));
    // rfind with position 0 matches only at the start, so this is a prefix test: the message may
    // go on after the expected text.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(untouched.storePage, config.storePage);
  }
}

}  // namespace
