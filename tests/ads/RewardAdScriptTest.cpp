/*
 * Runs the three rewarded slots through request, show, reward, close and reload on simulated
 * networks. Watching for two seconds earns the reward, while closing after one second does not.
 * The manager starts the shows, records the reward type and holds an optional grant callback until
 * a reward comes. Slot pointers are compared to see which ads a close replaced.
 */
#include "game/ads/RewardAdScript.h"

#include "AdsTestSupport.h"

namespace {

class RewardTest : public ::testing::Test {
 protected:
  // The slots are requested at creation, before any frame.
  RewardAdScript* Build(bool testMode, bool failSlot0 = false) {
    AdsConfig config = SwitchesOff(testMode);
    config.rewardVideoAd = true;
    world.Manager(config);
    if (failSlot0) {
      // Slot 0 is requested on the failing network, the others on the filling one.
      world.UseFailing();
      // Creation requests all three slots on the failing network. Slots 1 and 2 are then requested
      // again on the filling one, which leaves slot 0 as the only empty slot.
      script = world.managerObject->AddBehaviour<RewardAdScript>();
      world.UseFilling();
      script->BeforeRewardedVideoIdRequest2(1);
      script->BeforeRewardedVideoIdRequest2(2);
    } else {
      script = world.managerObject->AddBehaviour<RewardAdScript>();
    }
    world.Seconds(1);
    return script;
  }
  // Shows through the manager and closes after `watched` seconds.
  void WatchFor(double watched) {
    // 5 is the reward type, which the tests read back through RewardAdType.
    world.manager->ShowRewardAD(5);
    world.Seconds(watched);
    ASSERT_TRUE(world.network.CloseShownAd());
    world.Frames(1);
  }

  AdsWorld world;
  RewardAdScript* script = nullptr;
};

TEST_F(RewardTest, CreationRequestsEverySlotAtOnce) {
  AdsConfig config = SwitchesOff(false);
  config.rewardVideoAd = true;
  world.Manager(config);
  auto* created = world.managerObject->AddBehaviour<RewardAdScript>();
  // No frame has run since the behaviour was added, so Instance, addManager and the slots must all
  // be set by its creation.
  EXPECT_EQ(RewardAdScript::Instance, created);
  EXPECT_EQ(created->addManager, world.manager);
  for (int slot = 0; slot < 3; ++slot) ASSERT_TRUE(created->Slot(slot)) << slot;
  EXPECT_EQ(created->Slot(1)->AdUnitId(), "aqueduct/rewarded/medium");
}

TEST_F(RewardTest, WatchedToTheEndInLiveModeRewardsMarksTheReturnAndReloadsTheEmptySlots) {
  Build(false, true);
  ASSERT_FALSE(script->Slot(0)->IsLoaded());
  const RewardedAd* kept = script->Slot(2).get();
  // Slot 0 is empty, so the show falls to slot 1. After the close slot 1 holds a new ad, while
  // slot 2, loaded and unshown, keeps its own.
  const RewardedAd* shown = script->Slot(1).get();
  WatchFor(2.0);
  EXPECT_EQ(world.Logged("HandleRewardedAdRewarded event received for 1 reward"), 1);
  EXPECT_TRUE(world.manager->ReturnFromAd);
  EXPECT_NE(script->Slot(0).get(), nullptr);
  EXPECT_NE(script->Slot(1).get(), shown);
  EXPECT_EQ(script->Slot(2).get(), kept);
  EXPECT_EQ(world.manager->RewardAdType(), 5);
}

struct EarlyClose {
  bool testMode;
  bool returnFromAd;
  int replacedSlots;
};

class RewardEarlyClose : public RewardTest, public ::testing::WithParamInterface<EarlyClose> {};

TEST_P(RewardEarlyClose, ClosingEarlyGivesNoRewardButStillReloads) {
  Build(GetParam().testMode);
  std::vector<const RewardedAd*> before;
  for (int slot = 0; slot < 3; ++slot) before.push_back(script->Slot(slot).get());
  WatchFor(1.0);
  EXPECT_EQ(world.Logged("HandleRewardedAdRewarded"), 0);
  EXPECT_EQ(world.manager->ReturnFromAd, GetParam().returnFromAd);
  int replaced = 0;
  // Each comparison adds 1 when the slot now holds another object, so the sum is the number of
  // slots replaced.
  for (int slot = 0; slot < 3; ++slot) replaced += script->Slot(slot).get() != before[slot];
  EXPECT_EQ(replaced, GetParam().replacedSlots);
}

// In live mode only the shown slot is replaced and the return is marked even without a reward; in
// test mode all three are replaced and ReturnFromAd stays false.
INSTANTIATE_TEST_SUITE_P(Modes, RewardEarlyClose,
                         ::testing::Values(EarlyClose{false, true, 1}, EarlyClose{true, false, 3}));

TEST_F(RewardTest, RewardAdLoadedClearsWhenTheLastLoadedAdClosesAndSetsAgainOnTheNextLoad) {
  // Creation has to fail in every slot first, so that the single request for slot 0 gives the only
  // loaded ad.
  world.UseFailing();
  AdsConfig config = SwitchesOff(false);
  config.rewardVideoAd = true;
  world.Manager(config);
  script = world.managerObject->AddBehaviour<RewardAdScript>();
  world.UseFilling();
  script->BeforeRewardedVideoIdRequest2(0);  // the only one that loads
  world.Seconds(1);
  ASSERT_TRUE(script->rewardAdLoaded);
  // If a reload could succeed, rewardAdLoaded might be set again before it is read.
  world.UseFailing();  // the reloads after the close fail
  WatchFor(1.0);
  EXPECT_FALSE(script->rewardAdLoaded);
  world.UseFilling();
  script->BeforeRewardedVideoIdRequest2(2);
  world.Seconds(1);
  EXPECT_TRUE(script->rewardAdLoaded);
}

TEST_F(RewardTest, ShowingNeitherSilencesTheGameNorSetsAdShowing) {
  Build(true);
  world.manager->ShowRewardAD(1);
  world.Frames(2);
  ASSERT_TRUE(world.Shown());
  EXPECT_EQ(world.Shown()->format, AdFormat::Rewarded);
  // An interstitial show turns the listener off and sets adShowing; a rewarded one must leave both
  // alone.
  EXPECT_TRUE(world.ListenerOn());
  EXPECT_FALSE(world.manager->adShowing);
}

TEST_F(RewardTest, WithNothingLoadedAShowRequestOnlyRecordsTheType) {
  world.UseFailing();
  Build(true);
  // The failed loads from Build are already in this count, so an equal count later means the show
  // request loaded nothing.
  const int loads = world.Logged("ads: load rewarded");
  world.manager->ShowRewardAD(5);
  world.Seconds(1);
  EXPECT_FALSE(world.failing.Presentation());
  EXPECT_EQ(world.Logged("ads: load rewarded"), loads);
  EXPECT_EQ(world.manager->RewardAdType(), 5);
}

TEST_F(RewardTest, ARequestsGrantRunsOnceWhenItsAdIsWatchedToTheEndAndNotWhenClosedEarly) {
  Build(false);
  int watched = 0, skipped = 0;
  // Passes a grant that adds to the given counter, then closes after the given time. The counters
  // must outlive the manager's hold on the grant, which for the skipped ad lasts beyond this call.
  auto show = [&](int& granted, double seconds) {
    ASSERT_TRUE(world.manager->RewardAdLoaded());
    ASSERT_TRUE(world.manager->ShowRewardAD(AdsManager::kRewardHint, [&granted] { ++granted; }));
    world.Seconds(seconds);
    ASSERT_TRUE(world.network.CloseShownAd());
    world.Frames(1);
    world.Seconds(1);  // the slot loads again
  };
  show(watched, 2.0);
  EXPECT_EQ(watched, 1);
  show(skipped, 1.0);
  EXPECT_EQ(skipped, 0);
  world.manager->RewardAfterWatchingAd();  // a later reward: the skipped ad's grant is still the one waiting
  EXPECT_EQ(skipped, 1);
  // No grant is waiting by now, so this call must leave the total at 2: one for watched and one
  // for skipped.
  world.manager->RewardAfterWatchingAd();
  EXPECT_EQ(watched + skipped, 2) << "each grant runs once";
  EXPECT_EQ(world.manager->RewardAdType(), AdsManager::kRewardHint);
}

TEST_F(RewardTest, WithNothingLoadedARequestWithAGrantShowsNothingAndSaysSo) {
  world.UseFailing();
  Build(true);
  int granted = 0;
  EXPECT_FALSE(world.manager->RewardAdLoaded());
  EXPECT_FALSE(world.manager->ShowRewardAD(AdsManager::kRewardHint, [&] { ++granted; }));
  world.Seconds(1);
  EXPECT_FALSE(world.failing.Presentation());
  // A refused request must not leave its grant behind, or a later reward would run it.
  EXPECT_FALSE(world.manager->HasRewardGrant());
  EXPECT_EQ(granted, 0);
}

}  // namespace
