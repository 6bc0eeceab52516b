/*
 * Puts the ad overlay over a game element that counts touches, and checks which input reaches
 * which of them, when the overlay asks for frames and where its pieces lie. Both live in one
 * engine, so a touch the overlay lets through shows up in the counter's downs and ups. Tests load
 * ads from the simulated network, queue input, run frames so that it is handled, and then read the
 * network's state. Loads and close countdowns move on only with the frames run between steps.
 */
#include "game/ads/AdOverlay.h"

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "game/ads/BannerStrip.h"

namespace {

// The game under the overlay: one full-screen UI element that counts what reaches it.
class TapCounter : public Behaviour {
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  int downs = 0, ups = 0;
};

class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() {
    overlay = AdOverlay::Create(*world.test.engine, &world.network)->GetBehaviour<AdOverlay>();
    GameObject* canvas = world.test->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    GameObject* cover = world.test->CreateObject("Cover", canvas);
    // The cover fills the whole 720x1280 canvas, so a touch anywhere that the overlay leaves alone
    // lands on the counter.
    cover->AddBehaviour<Image>("", Vec2{720, 1280});
    game = cover->AddBehaviour<TapCounter>();
    world.Frames(1);
  }

  // Press and release each get a frame of their own, so they are handled as two separate events in
  // order.
  void Tap(Vec2 p) {
    world.test.Press(p);
    world.Frames(1);
    world.test.Release(p);
    world.Frames(1);
  }
  // Just one frame is run, so BackPressedThisFrame() still speaks of this press when the test
  // asks.
  void Back() {
    world.test->QueueInput({InputEvent::Type::Back, {}});
    world.Frames(1);
  }
  static Vec2 Centre(RectF r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

  // Returns with the ad on screen and its close button still counting down; one more second makes
  // the button work. The returned pointer lets the test keep hold of the ad while it shows.
  std::shared_ptr<InterstitialAd> ShowInterstitial() {
    auto ad = world.network.CreateInterstitialAd("overlay/interstitial");
    ad->Load(AdRequest::Empty());
    world.Seconds(1);
    ad->Show();
    world.Frames(1);
    return ad;
  }
  // The view stays in the fixture's banner member so that a test can hide or show it later. The
  // returned state is a copy from this moment: to see a later change, such as opened, ask
  // Banners() again.
  BannerState LoadBanner(AdPosition position) {
    banner = world.network.CreateBannerView("overlay/banner", AdSize::Banner(), position);
    banner->Load(AdRequest::Empty());
    world.Seconds(1);
    return world.network.Banners().at(0);
  }

  AdsWorld world;
  AdOverlay* overlay = nullptr;
  TapCounter* game = nullptr;
  std::shared_ptr<BannerView> banner;
};

TEST_F(AdOverlayTest, WithNothingOnScreenInputGoesToTheGame) {
  EXPECT_FALSE(overlay->NeedsFrames());
  Tap({360, 640});
  EXPECT_EQ(game->downs, 1);
  EXPECT_EQ(game->ups, 1);
}

TEST_F(AdOverlayTest, KeysReachTheGameOnlyWhileNoAdCoversIt) {
  const struct {
    bool adShown;
    bool reachesGame;
  } cases[] = {{false, true}, {true, false}};
  // The case without an ad has to run first, as it needs a clear screen. ad is declared outside
  // the if so that it lives until the key has been checked.
  for (const auto& c : cases) {
    std::shared_ptr<InterstitialAd> ad;
    if (c.adShown) ad = ShowInterstitial();
    InputEvent undo{InputEvent::Type::Key, {}};
    undo.keyPress = {Key::Z, false, true, false};
    world.test->QueueInput(undo);
    world.Frames(1);
    EXPECT_EQ(world.test->KeyPressedThisFrame(undo.keyPress), c.reachesGame) << "ad shown: " << c.adShown;
  }
}

TEST_F(AdOverlayTest, AFullScreenAdSwallowsInputCountsTapsOnItAndClosesOnlyOnceItsButtonWorks) {
  auto ad = ShowInterstitial();
  EXPECT_TRUE(overlay->NeedsFrames());
  Tap(Centre(AdOverlay::AdCardRect()));
  EXPECT_EQ(world.Shown()->clicks, 1);
  // Only a few frames have run since the ad came up, so this tap meets the countdown and must
  // change nothing. The same tap a second later closes the ad.
  Tap(Centre(AdOverlay::CloseButtonRect()));
  ASSERT_TRUE(world.Shown()) << "the close button works only after its countdown";
  world.Seconds(1);
  Tap(Centre(AdOverlay::CloseButtonRect()));
  EXPECT_FALSE(world.Shown());
  EXPECT_EQ(game->downs, 0);
  EXPECT_EQ(game->ups, 0);
}

TEST_F(AdOverlayTest, TheBackKeyClosesAFullScreenAdOnceItsButtonWorksAndNeverReachesTheGame) {
  EXPECT_FALSE(overlay->TakesBack());
  auto ad = ShowInterstitial();
  EXPECT_TRUE(overlay->TakesBack());
  Back();
  EXPECT_TRUE(world.Shown());
  EXPECT_TRUE(overlay->TakesBack()) << "refused until the close button shows, and still the overlay's";
  EXPECT_FALSE(world.test->BackPressedThisFrame());
  world.Seconds(1);
  Back();
  EXPECT_FALSE(world.Shown());
  EXPECT_FALSE(overlay->TakesBack());
  EXPECT_FALSE(world.test->BackPressedThisFrame());
  // The ad is gone by now, so this third press is the first one that the game gets to see.
  Back();
  EXPECT_TRUE(world.test->BackPressedThisFrame());
}

TEST_F(AdOverlayTest, APressTheGameTookBeforeTheAdCameUpStillGetsItsRelease) {
  // The game's element takes this press, and the finger stays down for the second in which the ad
  // loads and comes up. The release must still go to that element, or it would be left pressed,
  // and it must not count as a click on the ad.
  world.test.Press({360, 640});
  world.Frames(1);
  auto ad = ShowInterstitial();
  world.test.Release({360, 640});
  world.Frames(1);
  EXPECT_EQ(game->downs, 1);
  EXPECT_EQ(game->ups, 1);
  EXPECT_EQ(world.Shown()->clicks, 0);
}

struct BannerEdge {
  AdPosition position;
  float y;  // a point inside the banner
};

class AdOverlayBanner : public AdOverlayTest, public ::testing::WithParamInterface<BannerEdge> {};

TEST_P(AdOverlayBanner, ATapOnTheBannerOpensItsPageWhichCoversTheGameUntilItsButtonIsPressed) {
  BannerState state = LoadBanner(GetParam().position);
  EXPECT_TRUE(AdOverlay::BannerRect(state).Contains({360, GetParam().y}));
  // Sets the baseline of one down and one up. The counters still read 1 at the end, which shows
  // that the taps on the banner, its page and its close button all stayed away from the game.
  Tap({360, 640});
  EXPECT_EQ(game->downs, 1);
  Tap({360, GetParam().y});
  ASSERT_TRUE(world.network.Banners().at(0).opened);
  // The same spot reached the game a moment ago; now the page covers it, and a tap there does not
  // close the page either.
  Tap({360, 640});
  EXPECT_TRUE(world.network.Banners().at(0).opened);
  Tap(Centre(AdOverlay::BannerPageCloseRect()));
  EXPECT_FALSE(world.network.Banners().at(0).opened);
  EXPECT_EQ(game->downs, 1);
  EXPECT_EQ(game->ups, 1);
}

// 1230 is the middle row of the bottom banner, which spans 1180 to 1280.
INSTANTIATE_TEST_SUITE_P(Edges, AdOverlayBanner,
                         ::testing::Values(BannerEdge{AdPosition::Bottom, 1230}, BannerEdge{AdPosition::Top, 50}));

TEST_F(AdOverlayTest, AHiddenBannerTakesNoTaps) {
  LoadBanner(AdPosition::Bottom);
  banner->Hide();
  // The point that opens the page while the banner is visible now falls through to the game. A
  // hidden banner is still listed by the network, so its state can be read.
  Tap({360, 1230});
  EXPECT_EQ(game->downs, 1);
  EXPECT_FALSE(world.network.Banners().at(0).opened);
}

TEST_F(AdOverlayTest, TheBackKeyClosesABannerPage) {
  BannerState state = LoadBanner(AdPosition::Bottom);
  EXPECT_FALSE(overlay->TakesBack()) << "a banner alone leaves the back key to the game";
  ASSERT_TRUE(world.network.ClickBanner(state.id));
  EXPECT_TRUE(overlay->TakesBack());
  // No time passes between the click and this press: unlike a full-screen ad, a banner's page has
  // no countdown to wait for.
  Back();
  EXPECT_FALSE(world.network.Banners().at(0).opened);
  EXPECT_FALSE(overlay->TakesBack());
  EXPECT_FALSE(world.test->BackPressedThisFrame());
}

TEST_F(AdOverlayTest, PendingLoadsKeepFramesComing) {
  auto ad = world.network.CreateInterstitialAd("overlay/interstitial");
  ad->Load(AdRequest::Empty());
  // A load finishes only as frames run, so the overlay has to ask for them even with nothing to
  // draw. Once loaded but not shown, the ad needs no more.
  EXPECT_TRUE(overlay->NeedsFrames());
  world.Seconds(1);
  EXPECT_FALSE(overlay->NeedsFrames());
}

// The overlay's pieces in a scene dump: path and rectangle of each.
std::vector<std::string> Pieces(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    // rfind with position 0 is a prefix test. The trailing slash leaves out the overlay's root
    // object and keeps only what lies under it.
    if (path.rfind("AdOverlay/", 0) != 0) continue;
    auto r = o["rect"];
    out.push_back(path + " " + std::to_string(r[0].get<int>()) + "," + std::to_string(r[1].get<int>()) + " " +
                  std::to_string(r[2].get<int>()) + "x" + std::to_string(r[3].get<int>()));
  }
  return out;
}

TEST_F(AdOverlayTest, EachPieceOnScreenIsAnObjectOfTheOverlayInTheDumpForAsLongAsItShows) {
  // Declared outside the steps so that the ad outlives the lambda that shows it.
  std::shared_ptr<InterstitialAd> interstitial;
  // Each step starts from the state the one before it left, so they can't be reordered or run
  // alone. The pieces are compared in dump order, with the full-screen ad after the banner it
  // covers.
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> pieces;
  } steps[] = {
      {"nothing on screen", [] {}, {}},
      {"a bottom banner loads", [&] { LoadBanner(AdPosition::Bottom); }, {"AdOverlay/Banner 40,1180 640x100"}},
      {"the banner is hidden", [&] { banner->Hide(); }, {}},
      {"shown again, then an interstitial over it",
       [&] {
         banner->Show();
         interstitial = ShowInterstitial();
       },
       {"AdOverlay/Banner 40,1180 640x100", "AdOverlay/FullScreen 0,0 720x1280",
        "AdOverlay/FullScreen/CloseButton 604,28 96x96"}},
      {"the interstitial is closed once it may be",
       [&] {
         world.Seconds(1);
         Tap(Centre(AdOverlay::CloseButtonRect()));
       },
       {"AdOverlay/Banner 40,1180 640x100"}},
      {"the banner is tapped",
       [&] {
         Tap({360, 1230});
       },
       {"AdOverlay/Banner 40,1180 640x100", "AdOverlay/BannerPage 0,0 720x1280"}},
      {"its page is closed", [&] { Back(); }, {"AdOverlay/Banner 40,1180 640x100"}},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Gives the overlay time to add or remove its piece objects before the scene is dumped.
    world.Frames(2);
    EXPECT_EQ(Pieces(world.test->Dump()), step.pieces);
  }
}

struct BannerKind {
  const char* name;
  AdSize size;
};

class BannerStripFit : public AdOverlayTest, public ::testing::WithParamInterface<BannerKind> {};

TEST_P(BannerStripFit, EveryBannerTheSwitchesCanAskForLiesInTheStripKeptForIt) {
  // LoadBanner() asks for the standard size only, so the banner is made here with the size under
  // test.
  banner = world.network.CreateBannerView("overlay/banner", GetParam().size, AdPosition::Bottom);
  banner->Load(AdRequest::Empty());
  world.Seconds(1);
  const RectF r = AdOverlay::BannerRect(world.network.Banners().at(0));
  // The banner must end exactly at the canvas bottom and start no higher than kTop. A taller one
  // would reach out of the strip into the game's own area.
  EXPECT_GE(r.y, BannerStrip::kTop);
  EXPECT_EQ(r.y + r.h, Engine::kCanvasHeight);
  EXPECT_LE(r.w, Engine::kCanvasWidth);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BannerStripFit,
                         ::testing::Values(BannerKind{"standard", AdSize::Banner()},
                                           BannerKind{"smart", AdSize::SmartBanner()},
                                           BannerKind{"adaptive", AdSize::AnchoredAdaptive(AdSize::FullWidth)}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
