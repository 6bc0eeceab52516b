/*
 * Runs the app-open ad script against a simulated network and checks when its ad covers the
 * screen: ten seconds after launch, on a resume, or not at all. Build puts the manager and then
 * the script on one object, and the tests pass time in frames until a load, the launch delay or a
 * close has happened. Results are read from the manager's flags, the network's presentation and
 * the captured log. A network has to be current before the request meant for it is made, and the
 * static launch callback must be cleared before the locals it captures go.
 */
#include "game/ads/AppOpenAdScript.h"

#include "AdsTestSupport.h"

namespace {

class AppOpenTest : public ::testing::Test {
 protected:
  explicit AppOpenTest(AdNetworkConfig config = QuickNetwork()) : world(config) {}

  // The other ad formats stay switched off so that they cannot disturb the result, and a gap of 0
  // lets full-screen ads follow one another at once. A test that needs another network makes it
  // current before calling this.
  AppOpenAdScript* Build(bool on = true, double gap = 0) {
    AdsConfig config = SwitchesOff(false);
    config.appOpenAd = on;
    config.minFullScreenGapSeconds = gap;
    world.Manager(config);
    script = world.managerObject->AddBehaviour<AppOpenAdScript>();
    world.Frames(1);
    return script;
  }
  // The event is only queued here; the frame that follows delivers it.
  void Pause(bool paused) {
    world.test->QueueInput({paused ? InputEvent::Type::Pause : InputEvent::Type::Resume, {}});
    world.Frames(1);
  }
  // QuickNetwork lets an ad be closed after 1.0 s, so the wait has to come first. The last frame
  // lets the events posted by the close reach the script.
  void CloseAfterOneSecond() {
    world.Seconds(1);
    ASSERT_TRUE(world.network.CloseShownAd());
    world.Frames(1);
  }
  bool AppOpenShown() const { return world.Shown() && world.Shown()->format == AdFormat::AppOpen; }

  AdsWorld world;
  AppOpenAdScript* script = nullptr;
};

TEST_F(AppOpenTest, TenSecondsAfterLaunchTheAdCoversTheLoadingScreenCompletesItAndSkipsTheNextInterstitial) {
  world.LoadScene("LoadingScene");
  Build();
  // What the loading screen does when told: complete its bar, so Home follows.
  int completed = 0;
  AppOpenAdScript::onLaunchAdShown = [&] {
    ++completed;
    world.test->LoadScene("Home");
  };
  EXPECT_EQ(script->adUnitId, "aqueduct/app-open");
  // 594 frames, with the one in Build, stay short of the 600 in ten seconds; the 12 frames further
  // down pass it. The ad has been ready since about half a second.
  world.Seconds(9.9);
  EXPECT_FALSE(AppOpenShown());
  EXPECT_EQ(completed, 0);
  world.Seconds(0.2);
  ASSERT_TRUE(AppOpenShown());
  EXPECT_EQ(completed, 1);
  // The callback is static and holds references to this test's locals, so it must not outlive
  // them.
  AppOpenAdScript::onLaunchAdShown = nullptr;
  EXPECT_TRUE(script->FirstTime());
  EXPECT_TRUE(world.manager->firsttimeappOpen);
  EXPECT_FALSE(world.ListenerOn());
  world.Frames(2);
  EXPECT_EQ(world.test->ActiveSceneName(), "Home");

  CloseAfterOneSecond();
  EXPECT_TRUE(world.ListenerOn());
  EXPECT_FALSE(script->isShowingAd);
  EXPECT_FALSE(script->ad);
  // The matching lines are compared whole and in log order, so a step logged twice or out of turn
  // fails as well.
  EXPECT_EQ(world.LinesWith({"firstad", "app open ad", "Recorded ad impression", "Received paid event"}),
            (std::vector<std::string>{"firstad", "Displayed app open ad", "Recorded ad impression",
                                      "Received paid event. (currency: USD, value: 3100",
                                      "Closed app open ad"}));
  EXPECT_EQ(world.Logged("ads: load app-open"), 2);

  // Interstitials are switched off in this configuration, yet the call still uses up the flag set
  // by the launch ad.
  world.manager->Showinterstitial();
  EXPECT_FALSE(world.manager->firsttimeappOpen);
}

// No launch callback is set here, so the loading scene stays up under the ad and it is the close
// that opens Home.
TEST_F(AppOpenTest, DismissingTheLaunchAdWhileTheLoadingSceneIsUpOpensHomeDirectly) {
  world.LoadScene("LoadingScene");
  Build();
  world.Seconds(10.1);
  ASSERT_TRUE(AppOpenShown());
  EXPECT_EQ(world.test->ActiveSceneName(), "LoadingScene");
  CloseAfterOneSecond();
  world.Frames(1);
  EXPECT_EQ(world.test->ActiveSceneName(), "Home");
}

// The two flags are put on the manager just before a resume; `shows` is expected both of the
// network and of the script's own isShowingAd.
struct ResumeCase {
  const char* name;
  bool returnFromAd, adShowing;
  bool shows;
};

class AppOpenResume : public AppOpenTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(AppOpenResume, AResumeShowsTheStoredAdUnlessComingBackFromAnotherAd) {
  Build();
  world.Seconds(1);
  ASSERT_TRUE(script->ad);
  world.manager->ReturnFromAd = GetParam().returnFromAd;
  world.manager->adShowing = GetParam().adShowing;
  Pause(false);
  world.Frames(1);
  EXPECT_EQ(AppOpenShown(), GetParam().shows);
  EXPECT_EQ(script->isShowingAd, GetParam().shows);
  // Cleared in the three cases alike, so the flag holds back one resume and no more.
  EXPECT_FALSE(world.manager->ReturnFromAd);
}

INSTANTIATE_TEST_SUITE_P(Flags, AppOpenResume,
                         ::testing::Values(ResumeCase{"plain", false, false, true},
                                           ResumeCase{"returning", true, false, false},
                                           ResumeCase{"interstitial", false, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The flag holds back a resume only when it is set after the pause; one set earlier is dropped by
// the pause itself.
TEST_F(AppOpenTest, APauseClearsReturnFromAdSoTheNextPlainCycleShowsAnAd) {
  Build();
  world.Seconds(1);
  world.manager->ReturnFromAd = true;
  Pause(true);
  EXPECT_FALSE(world.manager->ReturnFromAd);
  Pause(false);
  world.Frames(1);
  EXPECT_TRUE(AppOpenShown());
}

TEST_F(AppOpenTest, AFailedLoadIsLoggedAndNothingShows) {
  world.UseFailing();
  Build();
  world.Seconds(1);
  EXPECT_EQ(world.Logged("Failed to load the ad. (reason: No fill)"), 1);
  Pause(true);
  Pause(false);
  // Takes the clock past the ten-second launch call, which finds no ad, so FirstTime stays false.
  world.Seconds(10);
  EXPECT_FALSE(world.failing.Presentation());
  EXPECT_FALSE(script->FirstTime());
}

TEST_F(AppOpenTest, WithTheSwitchOffNothingLoadsAndAResumeShowsNothing) {
  Build(false);
  Pause(true);
  Pause(false);
  world.Seconds(11);
  EXPECT_EQ(world.Logged("ads: load app-open"), 0);
  EXPECT_FALSE(world.Shown());
}

TEST_F(AppOpenTest, AFailureToPresentDropsTheAdRestoresTheAudioAndLoadsAnother) {
  Build();
  world.Seconds(1);
  // Something else holds the screen: the network refuses the app-open ad.
  auto other = world.network.CreateRewardedAd("other");
  // This ad is made on the network directly, so the manager's flags know nothing of it and the
  // script still tries to present its own on the resume.
  other->Load(AdRequest::Empty());
  world.Seconds(1);
  other->Show();
  Pause(false);
  world.Frames(1);
  EXPECT_TRUE(world.ListenerOn());
  EXPECT_FALSE(script->ad);
  EXPECT_EQ(world.Logged("Failed to present the ad (reason: Another ad is already on screen)"), 1);
  EXPECT_EQ(world.Logged("ads: load app-open"), 2);
}

// A load slower than the launch delay.
class SlowAppOpenTest : public AppOpenTest {
 protected:
  // Static because it is called before the base class is constructed.
  static AdNetworkConfig Slow() {
    AdNetworkConfig config = QuickNetwork();
    config.latency = 12.0;
    return config;
  }
  SlowAppOpenTest() : AppOpenTest(Slow()) {}
};

TEST_F(SlowAppOpenTest, TheLateAdWaitsForAResumeAndTheLaunchStepsFollowTenSecondsAfterItsDismissal) {
  Build();
  // The launch call at ten seconds comes while the load still runs until second 12, so it finds no
  // ad and logs nothing.
  world.Seconds(10.5);
  EXPECT_EQ(world.Logged("firstad"), 0);
  world.Seconds(2);
  ASSERT_TRUE(script->ad);
  EXPECT_FALSE(AppOpenShown());

  Pause(true);
  Pause(false);
  world.Frames(1);
  ASSERT_TRUE(AppOpenShown());
  EXPECT_FALSE(script->FirstTime());

  // The next ad comes from a quick network and is there when the delayed call runs.
  SimulatedAdNetwork quick(QuickNetwork(), [this](std::function<void()> fn) { world.test->Post(std::move(fn)); });
  world.test->AddFrameHook([&quick](double now) { quick.Tick(now); });
  // The close makes the script load again, and that request must go to the quick network: another
  // load of 12 s would miss the call due ten seconds after the dismissal.
  AdSdk::SetCurrent(&quick);
  CloseAfterOneSecond();
  world.Seconds(9.9);
  EXPECT_EQ(world.Logged("firstad"), 0);
  world.Seconds(0.2);
  EXPECT_EQ(world.Logged("firstad"), 1);
  EXPECT_TRUE(world.manager->firsttimeappOpen);
  ASSERT_TRUE(quick.Presentation());
  EXPECT_EQ(quick.Presentation()->format, AdFormat::AppOpen);
  AdSdk::SetCurrent(&world.network);
  world.test.engine.reset();  // before `quick` and its hook go
}

// The ad of a return to the app came before the launch-time one: within the
// gap after its close, the launch-time ad is skipped as a whole (no bar
// completed, no interstitial skipped for it); a return past the gap shows one.
TEST_F(SlowAppOpenTest, WithinTheGapAfterTheAdOfAReturnTheLaunchTimeAdIsSkippedAsAWhole) {
  Build(true, 30);
  int completed = 0;
  AppOpenAdScript::onLaunchAdShown = [&] { ++completed; };
  world.Seconds(12.5);
  ASSERT_TRUE(script->ad);
  Pause(true);
  Pause(false);
  world.Frames(1);
  ASSERT_TRUE(AppOpenShown());

  SimulatedAdNetwork quick(QuickNetwork(), [this](std::function<void()> fn) { world.test->Post(std::move(fn)); });
  world.test->AddFrameHook([&quick](double now) { quick.Tick(now); });
  AdSdk::SetCurrent(&quick);
  CloseAfterOneSecond();
  world.Seconds(10.1);
  // The line is logged even though no ad follows, so it proves that the launch call ran; the
  // checks below prove that it changed nothing.
  EXPECT_EQ(world.Logged("firstad"), 1);
  EXPECT_EQ(world.Logged("ads: app-open skipped on "), 1);
  EXPECT_FALSE(quick.Presentation());
  EXPECT_FALSE(world.manager->firsttimeappOpen);
  EXPECT_EQ(completed, 0);

  // 10.1 s and 20 s after the close come to 30.1 s, just past the gap of 30.
  world.Seconds(20);
  Pause(true);
  Pause(false);
  world.Frames(1);
  ASSERT_TRUE(quick.Presentation());
  EXPECT_EQ(quick.Presentation()->format, AdFormat::AppOpen);
  AppOpenAdScript::onLaunchAdShown = nullptr;
  AdSdk::SetCurrent(&world.network);
  world.test.engine.reset();  // before `quick` and its hook go
}

}  // namespace
