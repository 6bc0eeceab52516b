/*
 * Follows the one rewarded interstitial the script stores, from its load at the start to its
 * dismissal. An earned reward brings a new request, while a dismissal without one, or a later load
 * that fails, leaves the stored ad in place. The tests count load lines in the log and compare ad
 * pointers to tell these outcomes apart.
 */
#include "game/ads/RewardedInterstitial.h"

#include "AdsTestSupport.h"

namespace {

class RewardedInterstitialTest : public ::testing::Test {
 protected:
  void Build(bool testMode = false) {
    AdsConfig config = SwitchesOff(testMode);
    config.rewardedInterstitialVideoAd = true;
    world.Manager(config);
    script = world.managerObject->AddBehaviour<RewardedInterstitial>();
    world.Seconds(1);
  }
  // Two seconds are enough to earn the reward; one second ends the show without it.
  void WatchFor(double seconds) {
    world.manager->ShowRewardedinterstitial();
    world.Seconds(seconds);
    ASSERT_TRUE(world.network.CloseShownAd());
    world.Frames(1);
  }
  static constexpr const char* kLoad = "ads: load rewarded interstitial";

  AdsWorld world;
  RewardedInterstitial* script = nullptr;
};

TEST_F(RewardedInterstitialTest, StartLoadsTheUnitOfTheMode) {
  Build(false);
  EXPECT_EQ(RewardedInterstitial::Instance, script);
  EXPECT_TRUE(script->Adloaded);
  ASSERT_TRUE(script->rewardedInterstitialAd);
  EXPECT_EQ(script->rewardedInterstitialAd->AdUnitId(), "aqueduct/rewarded-interstitial");
}

TEST_F(RewardedInterstitialTest, AnEarnedRewardRequestsANewAd) {
  Build(true);
  EXPECT_EQ(script->adUnitId, "aqueduct-test/rewarded-interstitial");
  WatchFor(2.0);
  EXPECT_EQ(world.LinesWith({"Rewarded interstitial ad has"}),
            (std::vector<std::string>{"Rewarded interstitial ad has presented.",
                                      "Rewarded interstitial ad has received a paid event.",
                                      "Rewarded interstitial ad has dismissed presentation."}));
  // One load comes from Build and the second from the earned reward.
  EXPECT_EQ(world.Logged(kLoad), 2);
}

TEST_F(RewardedInterstitialTest, ADismissalWithoutARewardKeepsTheShownAdAndAShowAgainFailsToPresent) {
  Build();
  const RewardedInterstitialAd* shown = script->rewardedInterstitialAd.get();
  WatchFor(1.0);
  EXPECT_EQ(world.Logged(kLoad), 1);
  EXPECT_EQ(script->rewardedInterstitialAd.get(), shown);
  // The stored ad has already been shown, so this call does reach it and is answered with a
  // failure to present.
  world.manager->ShowRewardedinterstitial();
  world.Frames(1);
  EXPECT_FALSE(world.Shown());
  EXPECT_EQ(world.Logged("Rewarded interstitial ad has failed to present."), 1);
}

TEST_F(RewardedInterstitialTest, AFailedLoadClearsAdloadedAndKeepsTheStoredAd) {
  Build();
  const RewardedInterstitialAd* stored = script->rewardedInterstitialAd.get();
  world.UseFailing();
  script->BeforeRewardedInterVideoIdRequest();
  world.Seconds(1);
  // Adloaded tells how the latest load went, not whether an ad is stored: here it is false while
  // the pointer is still set.
  EXPECT_FALSE(script->Adloaded);
  EXPECT_EQ(script->rewardedInterstitialAd.get(), stored);
}

TEST_F(RewardedInterstitialTest, WithNothingStoredAShowDoesNothing) {
  world.UseFailing();
  Build();
  world.manager->ShowRewardedinterstitial();
  world.Frames(2);
  EXPECT_FALSE(world.failing.Presentation());
  // Not even a failure line is logged, so with no stored ad the call ends before anything is
  // presented.
  EXPECT_EQ(world.Logged("Rewarded interstitial ad has"), 0);
}

}  // namespace
