/*
 * Builds an ads manager with chosen switches on a simulated network, adds a BannerAd to the
 * manager's object and reads back the banners the network then holds. The manager has to come
 * first, since the behaviour is added to its object, and a simulated second then lets the request
 * and the load finish. The parameterized cases cover size and edge; the fixture tests cover no
 * switch, the repeated show request, a tap and a failed load.
 */
#include "game/ads/BannerAd.h"

#include "AdsTestSupport.h"

namespace {

struct SizeCase {
  bool bannerAd, adaptiveBannerAd, smartBannerAd, bannerTop;
  AdSize::Type type;
  int widthDp, heightDp;
  AdPosition position;
};

class BannerSize : public ::testing::TestWithParam<SizeCase> {
 protected:
  AdsWorld world;
};

TEST_P(BannerSize, TheFirstSetSwitchChoosesTheSizeAndBannerTopTheEdge) {
  const SizeCase& c = GetParam();
  AdsConfig config = SwitchesOff(true);
  config.bannerAd = c.bannerAd;
  config.adaptiveBannerAd = c.adaptiveBannerAd;
  config.smartBannerAd = c.smartBannerAd;
  config.bannerTop = c.bannerTop;
  world.Manager(config);
  world.managerObject->AddBehaviour<BannerAd>();
  world.Seconds(1);
  std::vector<BannerState> banners = world.network.Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].size.type, c.type);
  EXPECT_EQ(banners[0].size.width, c.widthDp);
  EXPECT_EQ(banners[0].size.height, c.heightDp);
  EXPECT_EQ(banners[0].position, c.position);
  EXPECT_EQ(banners[0].adUnitId, "aqueduct-test/banner");
}

// The first two cases leave smartBannerAd on as well, so they prove an order: standard wins over
// smart, adaptive wins over smart, and smart is used when it alone is set.
INSTANTIATE_TEST_SUITE_P(
    Switches, BannerSize,
    ::testing::Values(SizeCase{true, false, true, false, AdSize::Type::Standard, 320, 50, AdPosition::Bottom},
                      SizeCase{false, true, true, true, AdSize::Type::AnchoredAdaptive, 360, 56, AdPosition::Top},
                      SizeCase{false, false, true, false, AdSize::Type::Smart, 360, 50, AdPosition::Bottom}));

class BannerTest : public ::testing::Test {
 protected:
  BannerAd* Build(bool testMode = false) {
    AdsConfig config = SwitchesOff(testMode);
    config.bannerAd = true;
    world.Manager(config);
    BannerAd* banner = world.managerObject->AddBehaviour<BannerAd>();
    world.Seconds(1);
    return banner;
  }
  // A fatal ASSERT cannot stand in a function that returns a value, so a missing banner is
  // reported and an empty state returned instead of indexing an empty vector.
  BannerState Only() {
    std::vector<BannerState> banners = world.network.Banners();
    EXPECT_EQ(banners.size(), 1u);
    return banners.empty() ? BannerState{} : banners[0];
  }

  AdsWorld world;
};

TEST_F(BannerTest, NoSwitchNoBanner) {
  world.Manager(SwitchesOff(true));
  world.managerObject->AddBehaviour<BannerAd>();
  world.Seconds(1);
  EXPECT_TRUE(world.network.Banners().empty());
}

TEST_F(BannerTest, ALoadedBannerIsAskedToShowEveryFrame) {
  BannerAd* banner = Build();
  EXPECT_TRUE(banner->loaded);
  const std::string view = "BannerView(aqueduct/banner/bottom, standard 320x50, bottom)";
  EXPECT_EQ(world.LinesWith({"bannerrequested", "BannerView(", "bannerloaded"}),
            (std::vector<std::string>{"ads: create " + view, "bannerrequested", view, "bannerloaded"}));
  // Hidden directly on the view, so only a fresh show request from the behaviour can make it
  // visible again one frame later.
  banner->bannerView->Hide();
  world.Frames(1);
  EXPECT_TRUE(Only().visible);
}

TEST_F(BannerTest, ATapPausesTheShowRequestsUntilTheBannerPageCloses) {
  BannerAd* banner = Build();
  ASSERT_TRUE(world.network.ClickBanner(Only().id));
  world.Frames(1);
  EXPECT_TRUE(banner->banneropened);
  // While banneropened is set the hide has to last; three frames would be enough for a show
  // request to undo it.
  banner->bannerView->Hide();
  world.Frames(3);
  EXPECT_FALSE(Only().visible);
  ASSERT_TRUE(world.network.CloseBannerContent(Only().id));
  world.Frames(2);
  EXPECT_FALSE(banner->banneropened);
  EXPECT_TRUE(Only().visible);
  EXPECT_EQ(world.LinesWith({"bannerOpened", "bannerClosed"}),
            (std::vector<std::string>{"bannerOpened", "bannerClosed"}));
}

TEST_F(BannerTest, AFailedLoadIsLoggedOnceAndNeverRetried) {
  // The network is switched before Build, because the load is issued during it.
  world.UseFailing();
  BannerAd* banner = Build();
  world.Seconds(2);
  EXPECT_FALSE(banner->loaded);
  EXPECT_EQ(world.Logged("Banner FailedToLoad event received with message: Code: 3, Message: No fill"), 1);
  EXPECT_EQ(world.Logged("ads: load banner"), 1);
}

}  // namespace
