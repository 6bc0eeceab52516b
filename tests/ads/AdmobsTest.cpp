/*
 * Runs an Admobs controller against the simulated network and checks its log lines, the callbacks
 * it raises and the countdown it keeps in Prefs. Build() makes the controller, fills in its units
 * and callbacks and runs a second of frames in which it starts and loads its ads. CountedRequest()
 * then makes one show request and closes the ad if one came up. Whatever bears on the start, such
 * as a failing network, a saved countdown or a manager, has to be set up before Build().
 */
#include "game/ads/Admobs.h"

#include <map>

#include "AdsTestSupport.h"

namespace {

class AdmobsTest : public ::testing::Test {
 protected:
  // The fields and callbacks are set after the behaviour is added but before a frame runs, so they
  // are in place when it starts loading. The second of frames at the end is enough for both ads to
  // finish loading.
  Admobs* Build(int timerset) {
    admobs = world.test->CreateObject("Admobs")->AddBehaviour<Admobs>();
    admobs->inter_adid_android = "legacy/interstitial";
    admobs->reward_adid_android = "legacy/rewarded";
    admobs->SetBannerUnit("legacy/banner");
    admobs->timerset = timerset;
    for (const char* name : {"loaded", "failed", "opening", "failedToShow", "reward", "closed"}) counts[name] = 0;
    // Makes one counting callback per event. It holds the name as a bare pointer, which works
    // because the names are string literals, and it holds this, so the fixture must outlive the
    // controller's calls.
    auto count = [this](const char* name) { return [this, name] { ++counts[name]; }; };
    admobs->OnAdLoadedEvent.callbacks.push_back(count("loaded"));
    admobs->OnAdFailedToLoadEvent.callbacks.push_back(count("failed"));
    admobs->OnAdOpeningEvent.callbacks.push_back(count("opening"));
    admobs->OnAdFailedToShowEvent.callbacks.push_back(count("failedToShow"));
    admobs->OnUserEarnedRewardEvent.callbacks.push_back(count("reward"));
    admobs->OnAdClosedEvent.callbacks.push_back(count("closed"));
    world.Seconds(1);
    return admobs;
  }
  // One ShowAds with a loaded interstitial; true when it showed (and was closed again).
  bool CountedRequest() {
    // Gives a false result its meaning: with an ad loaded, a request that shows nothing was turned
    // down by the countdown or the gap, not for want of an ad.
    EXPECT_TRUE(admobs->interstitialAd && admobs->interstitialAd->IsLoaded());
    admobs->ShowAds();
    if (!world.Shown()) return false;
    // The ad can be closed only after its countdown, which this second covers.
    world.Seconds(1);
    EXPECT_TRUE(world.network.CloseShownAd());
    // Time for the replacement to load, so that the next call finds a loaded ad again.
    world.Seconds(1);
    return true;
  }

  AdsWorld world;
  Admobs* admobs = nullptr;
  std::map<std::string, int> counts;
};

TEST_F(AdmobsTest, StartInitialisesTheSdkAndLoadsOneInterstitialAndOneRewardedAd) {
  Build(3);
  EXPECT_TRUE(world.network.IsInitialized());
  EXPECT_TRUE(world.network.IOSAppPauseOnBackground());
  EXPECT_EQ(world.network.GetRequestConfiguration().tagForChildDirectedTreatment,
            TagForChildDirectedTreatment::Unspecified);
  EXPECT_EQ(world.LinesWith({"Initialization complete.", "Interstitial ad"}),
            (std::vector<std::string>{"Initialization complete.", "Requesting Interstitial ad.",
                                      "Interstitial ad loaded."}));
  // One request each for the interstitial and the rewarded ad.
  EXPECT_EQ(world.Logged("(keywords: puzzle)"), 2);
  EXPECT_TRUE(admobs->rewardedAd->IsLoaded());
  EXPECT_EQ(counts["loaded"], 2);
}

// shown[i] says whether request i brings up an ad, and stored[i] is what Prefs holds after it. The
// test walks shown and indexes stored alongside, so both lists need the same length.
struct CountdownCase {
  const char* name;
  int timerset;
  int saved;  // -1: a fresh install
  std::vector<bool> shown;
  std::vector<int> stored;
};

class AdmobsCountdown : public AdmobsTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(AdmobsCountdown, TheInterstitialShowsOnEveryTimersetthRequest) {
  const CountdownCase& c = GetParam();
  // Has to be stored before Build(), so that the controller starts from it as it would after a
  // restart.
  if (c.saved >= 0) Prefs::Current().SetInt(Admobs::kTimerKey, c.saved);
  Build(c.timerset);
  for (size_t i = 0; i < c.shown.size(); ++i) {
    EXPECT_EQ(CountedRequest(), c.shown[i]) << "request " << i + 1;
    // -99 appears in no case, so a key that was never written can't pass for a stored value.
    EXPECT_EQ(Prefs::Current().GetInt(Admobs::kTimerKey, -99), c.stored[i]) << "request " << i + 1;
  }
  EXPECT_EQ(world.Logged("Showing"), static_cast<int>(std::count(c.shown.begin(), c.shown.end(), true)));
}

// Each request takes one off the countdown; when it is used up the ad shows and the countdown goes
// back to timerset. From 3 that stores 2, then 1, then shows and stores 3. With a timerset of 0 or
// less every request is due, and the stored value stays at timerset. A saved 1 makes the very
// first request due.
INSTANTIATE_TEST_SUITE_P(
    Counts, AdmobsCountdown,
    ::testing::Values(
        CountdownCase{"every_third", 3, -1, {false, false, true, false, false, true}, {2, 1, 3, 2, 1, 3}},
        CountdownCase{"timerset_zero", 0, -1, {true, true, true}, {0, 0, 0}},
        CountdownCase{"timerset_negative", -2, -1, {true, true}, {-2, -2}},
        CountdownCase{"saved_one", 3, 1, {true, false}, {3, 2}}),
    [](const auto& c) { return std::string(c.param.name); });

// A request that is due too soon after a full-screen ad shows nothing but
// keeps its turn: the first request past the gap shows.
TEST_F(AdmobsTest, ARequestDueWithinTheGapKeepsItsTurnForTheFirstRequestPastIt) {
  AdsConfig config = SwitchesOff(true);
  config.minFullScreenGapSeconds = 30;
  world.Manager(config);
  Build(2);
  // With a timerset of 2 the countdown goes to 1, then the second request shows and resets it to
  // 2. The third request takes it to 1 and the fourth to 0, but that one falls within 30 seconds
  // of the close. The 0 stays stored, so the first request after the gap shows and only then
  // resets it to 2.
  EXPECT_FALSE(CountedRequest());
  EXPECT_TRUE(CountedRequest());  // closed: the gap starts
  EXPECT_FALSE(CountedRequest());
  EXPECT_FALSE(CountedRequest());  // due, held back
  EXPECT_EQ(world.Logged("ads: interstitial skipped on "), 1);
  EXPECT_EQ(Prefs::Current().GetInt(Admobs::kTimerKey, -99), 0);
  world.Seconds(30);
  EXPECT_TRUE(CountedRequest());
  EXPECT_EQ(Prefs::Current().GetInt(Admobs::kTimerKey, -99), 2);
}

TEST_F(AdmobsTest, ARequestWithNothingLoadedLeavesTheCountdownAlone) {
  world.UseFailing();
  Build(3);
  admobs->ShowAds();
  EXPECT_EQ(world.Logged("Interstitial ad is not ready yet."), 1);
  EXPECT_FALSE(Prefs::Current().HasKey(Admobs::kTimerKey));
  EXPECT_EQ(admobs->Timer(), 3);
  EXPECT_EQ(world.Logged("Interstitial ad failed to load with error: No fill"), 1);
  // The interstitial and the rewarded ad each failed once.
  EXPECT_EQ(counts["failed"], 2);
}

TEST_F(AdmobsTest, AClosedInterstitialIsReleasedAndReplacedBeforeTheCallbacksRun) {
  Build(1);
  // Kept only to compare addresses: the ad behind it is released on closing, so it must not be
  // dereferenced after that.
  const InterstitialAd* first = admobs->interstitialAd.get();
  EXPECT_TRUE(CountedRequest());
  EXPECT_NE(admobs->interstitialAd.get(), first);
  EXPECT_EQ(counts["opening"], 1);
  EXPECT_EQ(counts["closed"], 1);
  EXPECT_EQ(world.LinesWith({"Interstitial ad"}),
            (std::vector<std::string>{"Requesting Interstitial ad.", "Interstitial ad loaded.",
                                      "Interstitial ad opening.", "Interstitial ad recorded an impression.",
                                      "Interstitial ad received a paid event. (currency: USD, value: 4200",
                                      "Interstitial ad closed.", "Requesting Interstitial ad.",
                                      "Interstitial ad loaded."}));
}

TEST_F(AdmobsTest, ARewardedAdRewardsOnlyWhenWatchedAndAShowWithNothingLoadedFailsToShow) {
  Build(3);
  admobs->RewardShow();
  // The full two seconds of watching, which earn the reward.
  world.Seconds(2);
  ASSERT_TRUE(world.network.CloseShownAd());
  // One frame is enough for the callbacks to arrive but too short for the replacement to load,
  // which the next RewardShow() relies on.
  world.Frames(1);
  EXPECT_EQ(counts["reward"], 1);
  EXPECT_EQ(counts["closed"], 1);
  admobs->RewardShow();  // the replacement is still loading
  world.Frames(1);
  EXPECT_EQ(counts["failedToShow"], 1);
}

TEST_F(AdmobsTest, AppStateChangesAreLogged) {
  Build(3);
  world.network.NotifyAppStateChanged(AppState::Background);
  world.network.NotifyAppStateChanged(AppState::Foreground);
  world.Frames(1);
  EXPECT_EQ(world.LinesWith({"App State is"}),
            (std::vector<std::string>{"App State is Background", "App State is Foreground"}));
}

TEST_F(AdmobsTest, ABannerRequestReplacesTheEarlierBannerAndTheOtherBannerOperationsChangeNothing) {
  Build(3);
  admobs->RequestBanner();
  // No frame runs between the two requests, so the first banner is replaced before it can load.
  // That is why two requests are logged but just one paid event.
  admobs->RequestBanner();
  world.Seconds(1);
  std::vector<BannerState> banners = world.network.Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].adUnitId, "legacy/banner");
  EXPECT_EQ(banners[0].position, AdPosition::Bottom);
  admobs->HideBanner();
  admobs->DestroyBanner();
  admobs->ShowBanner();
  EXPECT_TRUE(world.network.Banners()[0].visible);
  EXPECT_EQ(world.Logged("Requesting Banner ad."), 2);
  EXPECT_EQ(world.Logged("Banner ad received a paid event. (currency: USD, value: 350"), 1);
}

TEST_F(AdmobsTest, HandlersOfAGoneControllerDoNothing) {
  Build(3);
  world.test->Destroy(&admobs->gameObject());
  // Lets the removal take effect before the state change is sent. admobs points at a destroyed
  // object from here on and must not be used.
  world.Frames(1);
  world.network.NotifyAppStateChanged(AppState::Background);
  world.Frames(2);
  EXPECT_EQ(world.Logged("App State is"), 0);
}

}  // namespace
