// The ad manager as the rest of the game meets it: registration and
// persistence, forwarding to the controllers on its object (or dropping the
// request), the flag that skips one interstitial, the analytics events, and
// its configuration file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Assets.h"
#include "game/ads/AdsManager.h"
#include "platform/PlatformTestSupport.h"
#include "support/RecordingPlatform.h"
#include "support/TestEngine.h"

namespace {

// Sends show requests to an ad manager in a test engine and reads the results from tallies,
// recorded analytics events and the log. AllControllers plays all three ad controllers on the
// manager's object and counts into the fixture's Counts. Make(false) leaves it out, so that
// requests find no one to take them. The gap is measured in engine frames, 60 to a second, and the
// template tests read ads.json from wherever the Assets root points.
struct Counts {
  int interstitial = 0, rewardedInterstitial = 0, reward = 0;
};

struct AllControllers : Behaviour,
                        AdsManager::InterstitialController,
                        AdsManager::RewardedInterstitialController,
                        AdsManager::RewardController {
  // Not owned: the fixture's Counts has to outlive this behaviour.
  Counts* n;
  explicit AllControllers(Counts* c) : n(c) {}
  void ShowinterstitialAd() override { ++n->interstitial; }
  void ShowRewardedInterstitialAd() override { ++n->rewardedInterstitial; }
  void UserChoseToWatchAd() override { ++n->reward; }
};

class AdsManagerTest : public ::testing::Test {
 protected:
  TestEngine t;
  RecordingAnalytics analytics;
  Counts counts;
  AdsManagerTest() {
    AnalyticsSdk::SetCurrent(&analytics);
    t->Scenes().Add("Home", [] {});
    t->Templates().Add(AdsManager::kTemplate, AdsManager::BuildTemplate);
  }
  // The engine goes first, while analytics and counts, which its objects may still reach, are
  // alive; by member order it would go last. Clearing the current SDK then keeps later tests from
  // reaching a destroyed recorder.
  ~AdsManagerTest() override {
    t.engine.reset();
    AnalyticsSdk::SetCurrent(nullptr);
  }
  AdsManager* Make(bool withControllers) {
    GameObject* o = t->CreateObject("AdsManager");
    auto* m = o->AddBehaviour<AdsManager>();
    // Added after the manager, so the manager can't rely on finding its controllers at the moment
    // it is added itself.
    if (withControllers) o->AddBehaviour<AllControllers>(&counts);
    return m;
  }
};

TEST_F(AdsManagerTest, TheFirstManagerIsRegisteredClearsReturnFromAdAndOutlivesSceneLoads) {
  AdsManager* first = Make(false);
  GameObject* second = t->CreateObject("AdsManager");
  second->AddBehaviour<AdsManager>()->ReturnFromAd = true;
  // No frame has run yet, so the manager registers while it is being added, and a second one does
  // not take its place.
  EXPECT_EQ(AdsManager::Instance, first);
  EXPECT_FALSE(first->ReturnFromAd);
  t->LoadScene("Home");
  t.Frames(2);
  EXPECT_EQ(AdsManager::Instance, first);
  EXPECT_TRUE(t->IsAlive(second));  // not registered, not destroyed either
}

TEST_F(AdsManagerTest, RequestsReachTheControllersOnItsObject) {
  AdsManager* m = Make(true);
  m->Showinterstitial();
  m->ShowRewardedinterstitial();
  m->ShowRewardAD(5);
  EXPECT_EQ(counts.interstitial, 1);
  EXPECT_EQ(counts.rewardedInterstitial, 1);
  EXPECT_EQ(counts.reward, 1);
  EXPECT_EQ(m->RewardAdType(), 5);
}

TEST_F(AdsManagerTest, WithoutControllersRequestsAreDroppedAndSaySo) {
  LogCapture log;
  AdsManager* m = Make(false);
  m->Showinterstitial();
  m->ShowRewardedinterstitial();
  m->ShowRewardAD(5);
  // The type is kept even though the request itself was dropped.
  EXPECT_EQ(m->RewardAdType(), 5);
  EXPECT_EQ(log.Count("request dropped"), 3);
}

TEST_F(AdsManagerTest, AfterTheLaunchAppOpenAdTheNextInterstitialIsSkippedOnce) {
  AdsManager* m = Make(true);
  m->firsttimeappOpen = true;
  m->Showinterstitial();
  EXPECT_EQ(counts.interstitial, 0);
  // The skipped request clears the flag itself, which is why the next one goes through.
  EXPECT_FALSE(m->firsttimeappOpen);
  m->Showinterstitial();
  EXPECT_EQ(counts.interstitial, 1);
}

// On the game's clock: an interstitial asked for within the gap after any
// full-screen ad's close is dropped with a line; rewarded ones never are; a
// gap of 0 holds nothing back.
TEST_F(AdsManagerTest, WithinTheGapAfterAFullScreenAdOnlyTheInterstitialIsHeldBack) {
  LogCapture log;
  AdsManager* m = Make(true);
  m->minFullScreenGapSeconds = 30;
  m->Showinterstitial();  // nothing has closed yet
  m->FullScreenAdClosed();
  // 60 frames are one second, which leaves the 29.00 s of the 30 s gap that the log line gives.
  t.Frames(60);
  m->Showinterstitial();
  m->ShowRewardAD(1);
  m->ShowRewardedinterstitial();
  EXPECT_EQ(counts.interstitial, 1);
  EXPECT_EQ(counts.reward, 1);
  EXPECT_EQ(counts.rewardedInterstitial, 1);
  EXPECT_EQ(log.Count("ads: interstitial skipped on "), 1);
  EXPECT_EQ(log.Count(": 29.00 s left of the 30 s gap after the last full-screen ad"), 1);
  // 29 * 60 - 1 = 1739 frames on top of the first 60 make 1799, one short of the 1800 in 30
  // seconds. The single frame below ends the gap.
  t.Frames(29 * 60 - 1);
  EXPECT_GT(m->FullScreenGapLeft(), 0) << "a frame before the gap's end";
  t.Frames(1);
  m->Showinterstitial();
  EXPECT_EQ(counts.interstitial, 2);

  m->minFullScreenGapSeconds = 0;
  // Closing and asking in the same frame is the tightest case, and with a gap of 0 it still goes
  // through. The skip count below stays at the 1 from before.
  m->FullScreenAdClosed();
  m->Showinterstitial();
  EXPECT_EQ(counts.interstitial, 3);
  EXPECT_EQ(log.Count("skipped on "), 1);
}

TEST_F(AdsManagerTest, AReportIsOneEventWithBothTextsUnderTheContentName) {
  AdsManager::SendAnalyticsReport("X", "Y", "E");
  ASSERT_EQ(analytics.events.size(), 1u);
  const RecordedEvent& e = analytics.events[0];
  EXPECT_EQ(e.name, "E");
  ASSERT_EQ(e.parameters.size(), 2u);
  // Both parameters carry the same name, so only their order tells the two texts apart.
  EXPECT_EQ(e.parameters[0].name, "content");
  EXPECT_EQ(e.parameters[0].value, "X");
  EXPECT_EQ(e.parameters[1].name, "content");
  EXPECT_EQ(e.parameters[1].value, "Y");
}

TEST_F(AdsManagerTest, TheTemplateCarriesTheConfigurationFile) {
  GameObject* o = t->Instantiate(AdsManager::kTemplate, {});
  AdsConfig file;
  std::string error;
  ASSERT_TRUE(AdsConfig::LoadFile(Assets::ConfigPath("ads.json"), file, error)) << error;
  auto* m = o->GetBehaviour<AdsManager>();
  EXPECT_EQ(m->test_Ads, file.test_Ads);
  EXPECT_EQ(m->interstitialAdIDS, file.interstitialAdIDS);
  EXPECT_EQ(m->appOpenAdId, file.appOpenAdId);
}

TEST_F(AdsManagerTest, ABadConfigurationFileStopsTheTemplateNamingFileAndField) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.File("config"));
  std::string text = Assets::ReadFile(Assets::ConfigPath("ads.json"));
  // The 16 is the length of the text being replaced, quotes and space included. The shipped file
  // must contain exactly this spelling: if find came back empty-handed, replace would throw.
  text.replace(text.find("\"bannerAd\": true"), 16, "\"bannerAd\": 1");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // template reads it.
  std::ofstream(dir.File("config/ads.json")) << text;
  // The root is shared by the whole process, so it is kept here and put back after the try block
  // for the tests that follow.
  const std::string root = Assets::Root();
  Assets::SetRoot(dir.Path());
  try {
    t->Instantiate(AdsManager::kTemplate, {});
    ADD_FAILURE() << "no error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.Path(), dir.File("config/ads.json"));
    EXPECT_NE(std::string(e.what()).find("field \"bannerAd\" must be true or false"), std::string::npos) << e.what();
  }
  Assets::SetRoot(root);
  // A template that fails on its configuration must leave no manager registered.
  EXPECT_EQ(AdsManager::Instance, nullptr);
}

}  // namespace
