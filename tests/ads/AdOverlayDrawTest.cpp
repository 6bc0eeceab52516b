// The overlay drawn by the real renderer (the headless backend draws with the
// same code as the window): what the player sees of each kind of test ad.
// With AQ_AD_SHOTS=DIR set, the frames are also written there as PNGs.
#include <cstdlib>

#include "AdsTestSupport.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/ads/AdOverlay.h"

namespace {

// Draws the ad overlay through the headless backend and compares single pixels of the kept frame
// with the expected colours. The engine's frame hook ticks the simulated network, so ads load,
// count down and earn rewards only as frames run. Draw() has to come before At(), because it fills
// the frame, width and height that At() reads. A test loads its ad through Loaded(), shows it,
// lets seconds pass and draws again to see the change.
struct Rgb {
  int r, g, b;
};

class AdOverlayDraw : public ::testing::Test {
 protected:
  // The network is built while engine is still null, so its post function captures this and looks
  // the engine up at call time. Nothing may be posted before the engine is made below.
  AdOverlayDraw()
      : network(QuickNetwork(), [this](std::function<void()> fn) { engine->Post(std::move(fn)); }) {
    Log::SetQuiet(true);
    Assets::SetRoot(AQ_ASSETS_DIR);
    engine = std::make_unique<Engine>(backend);
    engine->AddFrameHook([this](double now) { network.Tick(now); });
    AdOverlay::Create(*engine, &network);
  }
  // Members die in reverse order, so without this reset the network would go before the engine
  // whose frame hook and overlay point at it.
  ~AdOverlayDraw() override { engine.reset(); }

  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->RunFrame();
  }
  // Draws one frame and keeps it.
  void Draw(const std::string& shot) {
    engine->RequestRender();
    engine->RunFrame();
    ASSERT_TRUE(backend.ReadFrame(frame, width, height));
    std::string why;
    if (const char* dir = std::getenv("AQ_AD_SHOTS")) backend.SaveFrame(std::string(dir) + "/" + shot + ".png", why);
  }
  // Three bytes a pixel, row by row: at width 720 the point (36, 60) starts at byte (60 * 720 +
  // 36) * 3 = 129708. The point must lie inside the last drawn frame.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {frame[i], frame[i + 1], frame[i + 2]};
  }
  // hex is 0xRRGGBB, so kCream unpacks to 255, 244, 224. Each channel may be off by up to 23.
  static bool Near(Rgb a, unsigned hex) {
    Rgb b{static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xff), static_cast<int>(hex & 0xff)};
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
  }
  template <class Ad>
  std::shared_ptr<Ad> Loaded(std::shared_ptr<Ad> ad) {
    ad->Load(AdRequest::Empty());
    Seconds(1);
    return ad;
  }

  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
  SimulatedAdNetwork network;
  std::vector<uint8_t> frame;
  int width = 0, height = 0;
};

constexpr unsigned kCream = 0xFFF4E0, kNight = 0x0B1026, kBrown = 0x7A3B22, kClose = 0xBE3939;

TEST_F(AdOverlayDraw, AnInterstitialCoversTheScreenMarkedAsATestAdWithItsCountdownThenItsCloseButton) {
  auto ad = Loaded(network.CreateInterstitialAd("draw/interstitial"));
  ad->Show();
  Draw("interstitial-countdown");
  ASSERT_EQ(width, 720);
  EXPECT_TRUE(Near(At(360, 1200), kNight));
  EXPECT_TRUE(Near(At(36, 60), kCream)) << "the test ad badge";
  EXPECT_TRUE(Near(At(620, 76), kBrown)) << "the close button still counts down";
  Seconds(1);
  Draw("interstitial");
  EXPECT_TRUE(Near(At(620, 76), kClose)) << "the close button works";
}

TEST_F(AdOverlayDraw, ARewardedAdShowsTheRewardFillingUp) {
  auto ad = Loaded(network.CreateRewardedAd("draw/rewarded"));
  ad->Show();
  Seconds(1);  // half of the two seconds to watch
  Draw("rewarded");
  // The two samples lie on either side of x = 360, so a half-filled bar covers the first and not
  // the second.
  EXPECT_TRUE(Near(At(180, 1024), kCream)) << "watched part of the bar";
  EXPECT_TRUE(Near(At(520, 1024), kBrown)) << "part still to watch";
  Seconds(1);
  Draw("rewarded-earned");
  EXPECT_TRUE(Near(At(520, 1024), kCream));
}

struct Edge {
  AdPosition position;
  int y;  // a row inside the banner's cream face
};

class AdOverlayDrawBanner : public AdOverlayDraw, public ::testing::WithParamInterface<Edge> {};

TEST_P(AdOverlayDrawBanner, ALoadedBannerIsDrawnAtItsEdgeAndAHiddenOneIsNot) {
  auto banner = Loaded(network.CreateBannerView("draw/banner", AdSize::Banner(), GetParam().position));
  Draw(GetParam().position == AdPosition::Top ? "banner-top" : "banner-bottom");
  EXPECT_TRUE(Near(At(480, GetParam().y), kCream));
  // A 640-wide banner centred on 720 leaves 40 units on each side, and x = 20 falls in the left
  // margin.
  EXPECT_TRUE(Near(At(20, GetParam().y), 0x000000)) << "beside the 640-unit banner: the clear colour";
  EXPECT_FALSE(Near(At(480, 640), kCream));
  banner->Hide();
  Draw("banner-hidden");
  EXPECT_FALSE(Near(At(480, GetParam().y), kCream));
}

INSTANTIATE_TEST_SUITE_P(Edges, AdOverlayDrawBanner,
                         ::testing::Values(Edge{AdPosition::Bottom, 1190}, Edge{AdPosition::Top, 10}));

TEST_F(AdOverlayDraw, ATappedBannerOpensAFullScreenPage) {
  auto banner = Loaded(network.CreateBannerView("draw/banner", AdSize::Banner(), AdPosition::Bottom));
  ASSERT_TRUE(network.ClickBanner(network.Banners().at(0).id));
  Draw("banner-page");
  EXPECT_TRUE(Near(At(360, 1100), kNight));
  EXPECT_TRUE(Near(At(36, 60), kCream));
}

}  // namespace
