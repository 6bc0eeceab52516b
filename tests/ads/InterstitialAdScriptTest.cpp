/*
 * Takes the three interstitial slots from their requests on the first frame through show, close
 * and reload, on a network that fills requests or one that fails them. Most shows go through the
 * manager, whose adShowing and ReturnFromAd flags are checked along with the log. Slots hold ad
 * objects, so comparing pointers tells a slot that was requested again from one that was kept.
 * Live and test mode differ in the unit ids, in ReturnFromAd after a close and in how many slots a
 * close requests again.
 */
#include "game/ads/InterstitialAdScript.h"

#include "AdsTestSupport.h"

namespace {

class InterstitialTest : public ::testing::Test {
 protected:
  // Runs just the one frame in which the requests are made. A test that needs a loaded ad has to
  // let another second pass.
  InterstitialAdScript* Build(bool testMode, bool on = true) {
    AdsConfig config = SwitchesOff(testMode);
    config.interstitialAd = on;
    world.Manager(config);
    auto* script = world.managerObject->AddBehaviour<InterstitialAdScript>();
    world.Frames(1);  // Start
    return script;
  }
  // Shows one through the manager and closes it once its close button works.
  void ShowAndClose() {
    world.manager->Showinterstitial();
    world.Seconds(1.0);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(world.network.CloseShownAd());
    world.Frames(1);
  }

  AdsWorld world;
};

struct UnitCase {
  bool testMode;
  std::vector<std::string> units;
};

class InterstitialUnits : public InterstitialTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(InterstitialUnits, StartRequestsTheThreeSlotsInOrder) {
  InterstitialAdScript* script = Build(GetParam().testMode);
  for (int slot = 0; slot < 3; ++slot) {
    // Checked fatally, because the next line dereferences the slot.
    ASSERT_TRUE(script->Slot(slot)) << slot;
    EXPECT_EQ(script->Slot(slot)->AdUnitId(), GetParam().units[slot]) << slot;
  }
  EXPECT_EQ(world.LinesWith({"Requesting Interstitial"}),
            (std::vector<std::string>{"Requesting Interstitial 1", "Requesting Interstitial 2",
                                      "Requesting Interstitial 3"}));
}

// Test mode uses one unit for all three slots, while live mode asks for high, medium and low in
// slot order.
INSTANTIATE_TEST_SUITE_P(Modes, InterstitialUnits,
                         ::testing::Values(UnitCase{true, {"aqueduct-test/interstitial", "aqueduct-test/interstitial",
                                                           "aqueduct-test/interstitial"}},
                                           UnitCase{false, {"aqueduct/interstitial/high", "aqueduct/interstitial/medium",
                                                            "aqueduct/interstitial/low"}}));

TEST_F(InterstitialTest, TheVideoSwitchAloneAlsoLoads) {
  AdsConfig config = SwitchesOff(true);
  // interstitialAd stays off here, so this switch has to be enough by itself.
  config.interstitialVideoAd = true;
  world.Manager(config);
  auto* script = world.managerObject->AddBehaviour<InterstitialAdScript>();
  world.Frames(1);
  EXPECT_TRUE(script->Slot(0));
}

TEST_F(InterstitialTest, WithBothSwitchesOffNothingIsRequestedOrShown) {
  InterstitialAdScript* script = Build(true, false);
  world.Seconds(1);
  world.manager->Showinterstitial();
  world.Frames(2);
  EXPECT_FALSE(script->Slot(0));
  EXPECT_FALSE(world.Shown());
  EXPECT_FALSE(world.manager->adShowing);
}

TEST_F(InterstitialTest, ShowingSilencesTheGameAndClosingLogsTheWatchedEventWithTheSceneOnScreen) {
  Build(false);
  world.Seconds(1);
  // Loaded after the script was built, so the scene name in the analytics line cannot be one
  // remembered from the start.
  world.LoadScene("Game");
  world.manager->Showinterstitial();
  EXPECT_TRUE(world.manager->adShowing);
  ASSERT_TRUE(world.Shown());
  EXPECT_EQ(world.Shown()->adUnitId, "aqueduct/interstitial/high");
  // adShowing is already set when the show call returns; the listener is looked at after a frame
  // has run.
  world.Frames(1);
  EXPECT_FALSE(world.ListenerOn());

  world.Seconds(1.0);
  ASSERT_TRUE(world.network.CloseShownAd());
  world.Frames(1);
  EXPECT_TRUE(world.ListenerOn());
  EXPECT_FALSE(world.manager->adShowing);
  EXPECT_TRUE(world.manager->ReturnFromAd);
  // The expected order is part of the check: the analytics event, then the ReturnFromAd line, then
  // the close line.
  EXPECT_EQ(world.LinesWith({"analytics:", "ReturnFromAd INT", "HandleAdClosed"}),
            (std::vector<std::string>{"analytics: ad_impression \"Interstitial Ad Watched\" \" Scene: Game\"",
                                      " ReturnFromAd INT: True", "HandleAdClosed event received"}));
  EXPECT_EQ(world.analytics.EventCount(), 1u);
}

TEST_F(InterstitialTest, TheBestLoadedSlotShowsAndALiveCloseReloadsOnlyTheEmptySlots) {
  InterstitialAdScript* script = Build(false);
  world.UseFailing();
  script->BeforeInterstitialRequest2(1);  // slot 1 fails
  world.UseFilling();
  world.Seconds(1);
  ASSERT_TRUE(script->Slot(0)->IsLoaded());
  ASSERT_FALSE(script->Slot(1)->IsLoaded());
  ASSERT_TRUE(script->Slot(2)->IsLoaded());
  // Slot 2 is loaded but not shown, so the same object must still be there after the close.
  const InterstitialAd* kept = script->Slot(2).get();
  const int requests = world.Logged("Requesting Interstitial");

  ShowAndClose();
  // Slot 0 was used up by the show and slot 1 never loaded, which makes two requests. The log
  // numbers slots from 1, so they appear as 1 and 2.
  EXPECT_EQ(world.Logged("Requesting Interstitial") - requests, 2);
  std::vector<std::string> lines = world.LinesWith({"Requesting Interstitial"});
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Requesting Interstitial 1", "Requesting Interstitial 2"}));
  EXPECT_EQ(script->Slot(2).get(), kept);
}

TEST_F(InterstitialTest, ATestModeCloseRequestsAllThreeAgainAndLeavesReturnFromAd) {
  InterstitialAdScript* script = Build(true);
  world.Seconds(1);
  const InterstitialAd* loadedLow = script->Slot(2).get();
  // Taken before the show, so that only the requests caused by the close are counted.
  const int requests = world.Logged("Requesting Interstitial");
  ShowAndClose();
  EXPECT_EQ(world.Logged("Requesting Interstitial") - requests, 3);
  // Slot 2 was still loaded, yet test mode replaces it; a live close would have kept it.
  EXPECT_NE(script->Slot(2).get(), loadedLow);
  EXPECT_FALSE(world.manager->ReturnFromAd);
  EXPECT_EQ(world.Logged("HandleAdClosed event received"), 0);
}

TEST_F(InterstitialTest, AFailedLoadIsOnlyLoggedAndAShowWithNothingLoadedRequestsNothing) {
  world.UseFailing();
  InterstitialAdScript* script = Build(true);
  world.Seconds(1);
  EXPECT_EQ(world.Logged("HandleInterstitialAdFailedToLoad event received with message: Code: 3, Message: No fill"),
            3);
  // Counted after the three failures, to show that neither they nor the show attempt leads to
  // another request.
  const int requests = world.Logged("Requesting Interstitial");
  world.manager->Showinterstitial();
  world.Seconds(1);
  EXPECT_FALSE(world.failing.Presentation());
  EXPECT_FALSE(world.manager->adShowing);
  EXPECT_EQ(world.Logged("Requesting Interstitial"), requests);
  EXPECT_FALSE(script->Slot(0)->IsLoaded());
}

TEST_F(InterstitialTest, LoadedEventsAreLogged) {
  Build(true);
  world.Seconds(1);
  EXPECT_EQ(world.Logged("Interstitial AdS loaded event received"), 3);
}

TEST_F(InterstitialTest, AShowTheNetworkRefusesClearsAdShowing) {
  InterstitialAdScript* script = Build(true);
  world.Seconds(1);
  // Another full-screen ad is already up.
  auto other = world.network.CreateRewardedAd("other");
  other->Load(AdRequest::Empty());
  world.Seconds(1);
  other->Show();
  // Called on the script directly. It sets adShowing at once, and the network's refusal clears it
  // by the next frame, so a refused show does not leave the flag set.
  script->ShowinterstitialAd();
  EXPECT_TRUE(world.manager->adShowing);
  world.Frames(1);
  EXPECT_FALSE(world.manager->adShowing);
  EXPECT_EQ(world.Logged("Interstitial failed to show: Code: 12"), 1);
}

}  // namespace
