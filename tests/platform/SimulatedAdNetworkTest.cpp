/*
 * Tests for a simulated ad network, driven by a made-up clock so that results land on exact
 * frames. A test sets `config`, makes an ad with handlers attached, then steps frames: the network
 * ticks, posts its events to the main loop queue, and draining that queue runs the handlers. The
 * fixture's helpers record what arrives in `events`, stamped with the current frame, and the tests
 * compare names, counts or frames. The fixture builds its network once, from `config`, so settings
 * must be in place before the first use of it. Tests that need a new setup per table row build a
 * local network instead.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"

namespace {

// One delivered event: the fixture's frame number when its handler ran, and a short text that the
// tests compare.
struct Event {
  int frame;
  std::string what;
};

// Loads succeed at the first tick and ads close at once, unless a test says otherwise.
AdNetworkConfig Quick() {
  AdNetworkConfig config;
  config.fill = 1.0;
  config.latency = 0.0;
  config.latencyJitter = 0.0;
  config.closeDelay = 0.0;
  config.watchTime = 5.0;
  // Without auto close an ad stays on screen until the test calls `CloseShownAd()`. With
  // `closeDelay` at 0 that call works straight after the show, with no tick in between.
  config.autoClose = AdNetworkConfig::AutoClose::Off;
  return config;
}

// Holds one network, its event queue, the frame counter and the event record. The handlers made
// here capture `this`, so they write into the record of the test that is running.
class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }

  // Built on first use, so that a test can change `config` first. `Frames()`, `Interstitial()` and
  // the other helpers call this too, so a change to `config` has to come before them as well.
  SimulatedAdNetwork& Net() {
    if (!m_net) m_net = std::make_unique<SimulatedAdNetwork>(config, loop.Poster());
    return *m_net;
  }

  // One engine frame: the clock moves 1/60 s, the network ticks, the main loop runs what was posted.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      // The time is computed from the frame count, not summed up, so no rounding error builds up:
      // frame 30 is exactly 0.5 s.
      Net().Tick(frame / 60.0);
      // Draining after the tick gives events raised by that tick the same frame number. Events
      // raised between frames, such as by a `Show()` in the test, are recorded under the next
      // frame.
      loop.Drain();
    }
  }
  // Rounded, not cut off, because a product just under a whole number would lose a frame. 4.9 s
  // gives 294 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

  void Record(const std::string& what) { events.push_back({frame, what}); }

  // The names in the order of delivery, without their frames, for checking a whole sequence in one
  // comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.what);
    return names;
  }
  int CountOf(const std::string& what) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
  }

  // The recorded texts don't name the unit, so a test with several ads tells them apart by their
  // own state or by `Presentation()`. The caller must keep the returned pointer while it waits for
  // a load: an ad dropped before then reports nothing.
  std::shared_ptr<InterstitialAd> Interstitial(const std::string& unit = "test/interstitial") {
    auto ad = Net().CreateInterstitialAd(unit);
    ad->OnAdLoaded.Subscribe([this] { Record("loaded"); });
    ad->OnAdFailedToLoad.Subscribe(
        [this](const AdError& e) { Record("failed to load " + std::to_string(e.code) + " " + e.message); });
    ad->OnAdOpening.Subscribe([this] { Record("opening"); });
    ad->OnAdDidRecordImpression.Subscribe([this] { Record("impression"); });
    ad->OnPaidEvent.Subscribe([this](const AdValue& v) { Record("paid " + v.currencyCode); });
    ad->OnAdFailedToShow.Subscribe([this](const AdError& e) { Record("failed to show " + std::to_string(e.code)); });
    ad->OnAdClosed.Subscribe([this] { Record("closed"); });
    return ad;
  }

  // Uses the same names as `Interstitial()`, but doesn't record impressions or paid events, so an
  // expected sequence is shorter here.
  std::shared_ptr<RewardedAd> Rewarded(const std::string& unit = "test/rewarded") {
    auto ad = Net().CreateRewardedAd(unit);
    ad->OnAdLoaded.Subscribe([this] { Record("loaded"); });
    ad->OnAdFailedToLoad.Subscribe([this](const AdError&) { Record("failed to load"); });
    ad->OnAdOpening.Subscribe([this] { Record("opening"); });
    ad->OnAdFailedToShow.Subscribe([this](const AdError& e) { Record("failed to show " + std::to_string(e.code)); });
    ad->OnUserEarnedReward.Subscribe([this](const Reward&) { Record("reward"); });
    ad->OnAdClosed.Subscribe([this] { Record("closed"); });
    return ad;
  }

  // Loads a rewarded interstitial and returns it once delivered.
  std::shared_ptr<RewardedInterstitialAd> LoadedRewardedInterstitial() {
    // The callback writes to this local, so the load has to end within the single frame below;
    // that holds with the zero latency of `Quick()`. After a failed load it stays null, which is
    // why callers assert the result.
    std::shared_ptr<RewardedInterstitialAd> loaded;
    Net().LoadRewardedInterstitialAd("test/rewarded-interstitial", AdRequest::Empty(),
                                     [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>&) {
                                       loaded = std::move(ad);
                                     });
    // This steps the fixture's shared clock, so other loads and the ad on screen move on by a
    // frame too.
    Frames(1);
    if (loaded) {
      loaded->OnAdDidPresentFullScreenContent.Subscribe([this] { Record("opening"); });
      loaded->OnAdFailedToPresentFullScreenContent.Subscribe(
          [this](const AdError& e) { Record("failed to show " + std::to_string(e.code)); });
      loaded->OnAdDidDismissFullScreenContent.Subscribe([this] { Record("closed"); });
    }
    return loaded;
  }

  // Works like `LoadedRewardedInterstitial()`, with the same need for a load that ends in one
  // frame. It records failed shows but not opening or closing.
  std::shared_ptr<AppOpenAd> LoadedAppOpen() {
    std::shared_ptr<AppOpenAd> loaded;
    Net().LoadAppOpenAd("test/app-open", ScreenOrientation::Portrait, AdRequest::Empty(),
                        [&](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>&) { loaded = std::move(ad); });
    Frames(1);
    if (loaded) {
      loaded->OnAdFailedToPresentFullScreenContent.Subscribe(
          [this](const AdError& e) { Record("failed to show " + std::to_string(e.code)); });
    }
    return loaded;
  }

  AdNetworkConfig config = Quick();
  MainLoopQueue loop;
  int frame = 0;
  std::vector<Event> events;

 private:
  // Declared last, so it is destroyed first, while the queue behind its poster and the event
  // record still exist.
  std::unique_ptr<SimulatedAdNetwork> m_net;
};

// One load setting and its result. `expectedFrame` is the latency times 60, but at least 1, since
// a load needs a tick to complete.
struct LoadCase {
  double fill;
  double latency;
  int errorCode;
  const char* errorMessage;
  int expectedFrame;
  const char* expectedEvent;
};

TEST_F(SimulatedAdNetworkTest, LoadCompletesAfterLatencyWithFillOrConfiguredError) {
  const LoadCase cases[] = {
      {1.0, 0.5, 3, "No fill", 30, "loaded"},
      {1.0, 0.0, 3, "No fill", 1, "loaded"},
      {0.0, 0.5, 3, "No fill", 30, "failed to load 3 No fill"},
      {0.0, 1.0, 2, "Network error", 60, "failed to load 2 Network error"},
      {0.0, 2.0, 0, "Internal error", 120, "failed to load 0 Internal error"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE("fill " + std::to_string(c.fill) + " latency " + std::to_string(c.latency));
    config.fill = c.fill;
    config.latency = c.latency;
    config.errorCode = c.errorCode;
    config.errorMessage = c.errorMessage;
    // A new network for each row, because the fixture's own is built once and would not start over
    // with the new settings.
    SimulatedAdNetwork net(config, loop.Poster());
    std::vector<Event> seen;
    auto ad = net.CreateInterstitialAd("test/latency");
    ad->OnAdLoaded.Subscribe([&] { seen.push_back({frame, "loaded"}); });
    ad->OnAdFailedToLoad.Subscribe([&](const AdError& e) {
      seen.push_back({frame, "failed to load " + std::to_string(e.code) + " " + e.message});
    });
    // The clock restarts with the new network, so a latency of 0.5 s must end at frame 30, as 30 /
    // 60 = 0.5.
    frame = 0;
    ad->Load(AdRequest::Empty());
    // The limit of 600 frames (10 s) turns a load that never ends into a failed check below
    // instead of an endless loop.
    while (seen.empty() && frame < 600) {
      ++frame;
      net.Tick(frame / 60.0);
      loop.Drain();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].frame, c.expectedFrame);
    EXPECT_EQ(seen[0].what, c.expectedEvent);
    // The rows use a fill of 0 or 1, so the comparison simply reads it as no or yes.
    EXPECT_EQ(ad->IsLoaded(), c.fill > 0.5);
  }
}

// A latency of 1 s give or take 0.5 s puts completions between 0.5 s and 1.5 s, which is frames 30
// to 90. Running 120 frames leaves room for the latest one.
TEST_F(SimulatedAdNetworkTest, JitterSpreadsLatencyWithinItsRange) {
  config.latency = 1.0;
  config.latencyJitter = 0.5;
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  std::vector<int> doneAt;
  for (int i = 0; i < 200; ++i) {
    ads.push_back(Net().CreateInterstitialAd("test/jitter"));
    ads.back()->OnAdLoaded.Subscribe([&] { doneAt.push_back(frame); });
    ads.back()->Load(AdRequest::Empty());
  }
  Seconds(2.0);
  ASSERT_EQ(doneAt.size(), 200u);
  auto [lo, hi] = std::minmax_element(doneAt.begin(), doneAt.end());
  EXPECT_GE(*lo, 30);
  EXPECT_LE(*hi, 90);
  EXPECT_LT(*lo, 40);  // spread over the range, not bunched
  EXPECT_GT(*hi, 80);
  EXPECT_TRUE(std::is_sorted(doneAt.begin(), doneAt.end()));  // delivered in completion order
}

// The outcomes of 60 loads issued at once: (completion frame, loaded?) in call order.
std::vector<std::pair<int, bool>> Outcomes(uint64_t seed) {
  // Makes its own network, queue and clock, so two calls share no state and differ only by the
  // seed.
  AdNetworkConfig config = Quick();
  config.fill = 0.5;
  config.latency = 1.0;
  config.latencyJitter = 0.5;
  config.seed = seed;
  MainLoopQueue loop;
  SimulatedAdNetwork net(config, loop.Poster());
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  // A frame of -1 marks a load that was never delivered, which keeps it distinct from a failed
  // one.
  std::vector<std::pair<int, bool>> outcomes(60, {-1, false});
  int frame = 0;
  for (int i = 0; i < 60; ++i) {
    // The pointers are held until the end, since an ad that is dropped while loading gets no
    // events.
    ads.push_back(net.CreateInterstitialAd("test/seed"));
    // `i` is captured by value because it changes with the loop, while `frame` is captured by
    // reference so that the handler reads the frame of delivery.
    ads.back()->OnAdLoaded.Subscribe([&, i] { outcomes[i] = {frame, true}; });
    ads.back()->OnAdFailedToLoad.Subscribe([&, i](const AdError&) { outcomes[i] = {frame, false}; });
    ads.back()->Load(AdRequest::Empty());
  }
  for (frame = 1; frame <= 120; ++frame) {
    net.Tick(frame / 60.0);
    loop.Drain();
  }
  return outcomes;
}

// Compares 60 pairs of frame and result, so a difference in either the fills or the latencies is
// enough to tell two seeds apart.
TEST_F(SimulatedAdNetworkTest, SameSeedGivesSameFillsAndLatencies) {
  EXPECT_EQ(Outcomes(7), Outcomes(7));
  EXPECT_NE(Outcomes(7), Outcomes(8));
}

// About 300 of 1000 loads should succeed. The standard deviation is about 14.5, so the limits of
// 250 and 350 lie more than three of them away, and the fixed seed makes a failure repeatable.
TEST_F(SimulatedAdNetworkTest, FillIsTheShareOfLoadsThatSucceed) {
  config.fill = 0.3;
  config.seed = 12345;
  SCOPED_TRACE("seed 12345");
  int loaded = 0;
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 1000; ++i) {
    ads.push_back(Net().CreateInterstitialAd("test/fill"));
    ads.back()->OnAdLoaded.Subscribe([&] { ++loaded; });
    ads.back()->Load(AdRequest::Empty());
  }
  Frames(1);
  EXPECT_GT(loaded, 250);
  EXPECT_LT(loaded, 350);
}

// Checks the counter on both sides of each drain: state such as `IsLoaded()` may change at once,
// but handlers must not run inside `Tick()`, `Show()` or `CloseShownAd()`.
TEST_F(SimulatedAdNetworkTest, EveryEventWaitsForTheMainLoop) {
  int delivered = 0;
  Net().Initialize([&](const InitializationStatus&) { ++delivered; });
  Net().AppStateChanged().Subscribe([&](const AppState&) { ++delivered; });
  Net().NotifyAppStateChanged(AppState::Background);
  auto ad = Net().CreateInterstitialAd("test/poster");
  ad->OnAdLoaded.Subscribe([&] { ++delivered; });
  // The impression and paid events have no handler here, so a show adds just one to the counter.
  ad->OnAdOpening.Subscribe([&] { ++delivered; });
  ad->OnAdClosed.Subscribe([&] { ++delivered; });
  Net().LoadAppOpenAd("test/poster-app-open", ScreenOrientation::Portrait, AdRequest::Empty(),
                      [&](std::shared_ptr<AppOpenAd>, const std::optional<AdError>&) { ++delivered; });
  ad->Load(AdRequest::Empty());
  EXPECT_EQ(delivered, 0);

  Net().Tick(1 / 60.0);  // loads complete, but their events only wait in the queue
  EXPECT_EQ(delivered, 0);
  EXPECT_TRUE(ad->IsLoaded());
  loop.Drain();
  EXPECT_EQ(delivered, 4);  // init, app state, loaded, app-open callback

  ad->Show();
  EXPECT_EQ(delivered, 4);
  loop.Drain();
  EXPECT_EQ(delivered, 5);  // opening

  ASSERT_TRUE(Net().CloseShownAd());
  EXPECT_EQ(delivered, 5);
  loop.Drain();
  EXPECT_EQ(delivered, 6);  // closed
}

TEST_F(SimulatedAdNetworkTest, ShowRaisesOpeningImpressionPaidThenClosed) {
  auto ad = Interstitial();
  ad->Load(AdRequest::Empty());
  Frames(1);
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // at once, before any event
  Frames(1);
  ASSERT_TRUE(Net().CloseShownAd());
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"loaded", "opening", "impression", "paid USD", "closed"}));
  EXPECT_FALSE(Net().Presentation());
}

// Five loaded ads ask for the screen in the same frame. The first gets it and the other four must
// fail with `kAnotherAdShowing`.
TEST_F(SimulatedAdNetworkTest, OnlyOneFullScreenAdAtATime) {
  auto first = Interstitial("test/first");
  auto second = Interstitial("test/second");
  auto rewarded = Rewarded();
  first->Load(AdRequest::Empty());
  second->Load(AdRequest::Empty());
  rewarded->Load(AdRequest::Empty());
  Frames(1);
  auto rewardedInterstitial = LoadedRewardedInterstitial();
  auto appOpen = LoadedAppOpen();
  ASSERT_TRUE(rewardedInterstitial && appOpen);
  // Drops the "loaded" entries, so that what follows comes from the shows.
  events.clear();

  first->Show();
  second->Show();
  rewarded->Show();
  rewardedInterstitial->Show([](const Reward&) {});
  appOpen->Show();
  Frames(1);
  EXPECT_EQ(CountOf("failed to show " + std::to_string(AdError::kAnotherAdShowing)), 4);
  EXPECT_EQ(Net().Presentation()->adUnitId, "test/first");
  EXPECT_TRUE(second->IsLoaded());  // a refused show keeps the ad for later
  EXPECT_TRUE(rewarded->IsLoaded());

  // Closing frees the screen at once: the next show succeeds in the same frame, before the closed
  // event has been delivered.
  ASSERT_TRUE(Net().CloseShownAd());
  rewarded->Show();
  Frames(1);
  ASSERT_TRUE(Net().Presentation());
  EXPECT_EQ(Net().Presentation()->format, AdFormat::Rewarded);
}

// Describes how the ad gets into its state before the show under test, and the error code that
// show must give.
struct NotReadyCase {
  const char* name;
  double fill;
  double latency;
  bool load;
  bool showAndClose;
  int expectedCode;
};

TEST_F(SimulatedAdNetworkTest, ShowWithoutALoadedAdFailsToShow) {
  const NotReadyCase cases[] = {
      {"never loaded", 1.0, 0.0, false, false, AdError::kAdNotReady},
      {"still loading", 1.0, 10.0, true, false, AdError::kAdNotReady},
      {"failed to load", 0.0, 0.0, true, false, AdError::kAdNotReady},
      {"already shown", 1.0, 0.0, true, true, AdError::kAdReused},
  };
  for (const NotReadyCase& c : cases) {
    SCOPED_TRACE(c.name);
    config.fill = c.fill;
    config.latency = c.latency;
    SimulatedAdNetwork net(config, loop.Poster());
    auto ad = net.CreateInterstitialAd("test/not-ready");
    int code = -1;
    int opened = 0;
    ad->OnAdFailedToShow.Subscribe([&](const AdError& e) { code = e.code; });
    ad->OnAdOpening.Subscribe([&] { ++opened; });
    if (c.load) ad->Load(AdRequest::Empty());
    // A single tick at 1 s completes the loads without latency, but leaves the 10 s load pending.
    net.Tick(1.0);
    if (c.showAndClose) {
      ad->Show();
      net.CloseShownAd();
    }
    // Delivers the events of the setup first. The show in the "already shown" row raises an
    // opening, so the counter is reset before the show under test.
    loop.Drain();
    opened = 0;
    ad->Show();
    EXPECT_FALSE(net.Presentation());
    loop.Drain();
    EXPECT_EQ(code, c.expectedCode);
    EXPECT_EQ(opened, 0);
  }
}

TEST_F(SimulatedAdNetworkTest, CloseButtonWorksOnlyAfterItsDelay) {
  config.closeDelay = 2.0;
  auto ad = Interstitial();
  ad->Load(AdRequest::Empty());
  Frames(1);
  ad->Show();
  Seconds(1.0);
  ASSERT_TRUE(Net().Presentation());
  EXPECT_FALSE(Net().Presentation()->CanClose());
  // The ad was shown at frame 1, so at frame 61 one of its two seconds is left. The tolerance
  // covers the rounding in 61/60 - 1/60.
  EXPECT_NEAR(Net().Presentation()->CloseCountdown(), 1.0, 1e-9);
  EXPECT_FALSE(Net().CloseShownAd());
  // The boundary counts: exactly two seconds after the show, closing must already work.
  Seconds(1.0);
  EXPECT_TRUE(Net().CloseShownAd());
  Frames(1);
  EXPECT_EQ(CountOf("closed"), 1);
  EXPECT_FALSE(Net().CloseShownAd());  // nothing on screen any more
}

struct WatchCase {
  double closeAt;  // seconds after the show
  bool rewarded;
};

// The reward is due at exactly 5.0 s (300 frames) but not at 4.9 s (294 frames). The rows start at
// 1.0 s because the close delay would refuse an earlier close.
TEST_F(SimulatedAdNetworkTest, RewardOnlyWhenWatchedToTheEnd) {
  const WatchCase cases[] = {{1.0, false}, {4.9, false}, {5.0, true}, {8.0, true}};
  config.closeDelay = 1.0;
  config.watchTime = 5.0;
  for (const WatchCase& c : cases) {
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
      SCOPED_TRACE(std::string(ToString(format)) + " closed at " + std::to_string(c.closeAt));
      events.clear();
      std::shared_ptr<RewardedAd> rewarded;
      std::shared_ptr<RewardedInterstitialAd> rewardedInterstitial;
      if (format == AdFormat::Rewarded) {
        rewarded = Rewarded();
        rewarded->Load(AdRequest::Empty());
        Frames(1);
        rewarded->Show();
      } else {
        rewardedInterstitial = LoadedRewardedInterstitial();
        ASSERT_TRUE(rewardedInterstitial);
        // This format hands its reward to the callback given to `Show()` instead of raising an
        // event, so it is recorded here under the name that `Rewarded()` uses.
        rewardedInterstitial->Show([this](const Reward& r) {
          EXPECT_GT(r.amount, 0.0);
          Record("reward");
        });
      }
      Seconds(c.closeAt);
      ASSERT_TRUE(Net().CloseShownAd());
      Frames(1);
      EXPECT_EQ(CountOf("reward"), c.rewarded ? 1 : 0);
      // Guards the `back()` below, which must not be called on an empty vector.
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.back().what, "closed");  // the reward, if any, comes first
    }
  }
}

struct AutoCloseCase {
  std::optional<double> autoClose;
  double closeDelay;
  int closedAfterFrames;  // -1: still on screen after 10 s
};

// The ad closes at the later of the two times: auto close 0 s with a 2 s delay gives frame 120,
// and 3 s with the same delay gives frame 180. Without a value it stays up.
TEST_F(SimulatedAdNetworkTest, AutoCloseClosesWithoutInputButNotBeforeTheCloseButton) {
  const AutoCloseCase cases[] = {{0.0, 2.0, 120}, {3.0, 2.0, 180}, {1.0, 0.0, 60}, {std::nullopt, 0.0, -1}};
  for (const AutoCloseCase& c : cases) {
    SCOPED_TRACE("auto close " + (c.autoClose ? std::to_string(*c.autoClose) : std::string("off")));
    config.closeDelay = c.closeDelay;
    MainLoopQueue localLoop;
    SimulatedAdNetwork net(config, localLoop.Poster());
    net.SetAutoCloseAfter(c.autoClose);
    auto ad = net.CreateInterstitialAd("test/auto");
    int closedAt = -1;
    int f = 0;
    ad->OnAdClosed.Subscribe([&] { closedAt = f; });
    ad->Load(AdRequest::Empty());
    // Loading and showing at time 0 makes `f` count frames since the show. The ad can be shown
    // without a drain, because the tick itself marks it as loaded.
    net.Tick(0);
    ad->Show();
    for (f = 1; f <= 600 && closedAt < 0; ++f) {
      net.Tick(f / 60.0);
      localLoop.Drain();
    }
    EXPECT_EQ(closedAt, c.closedAfterFrames);
  }
}

// No value means that an ad waits for input, while 0.0 means it closes as soon as it may. An
// explicit Off wins even when headless, and After returns `autoCloseAfter` in a window too.
TEST(AdNetworkConfigAutoClose, EngineDefaultIsOffInAWindowAndOnHeadless) {
  AdNetworkConfig config;
  EXPECT_EQ(config.AutoCloseFor(false), std::nullopt);
  EXPECT_EQ(config.AutoCloseFor(true), 0.0);
  config.autoClose = AdNetworkConfig::AutoClose::Off;
  EXPECT_EQ(config.AutoCloseFor(true), std::nullopt);
  config.autoClose = AdNetworkConfig::AutoClose::After;
  config.autoCloseAfter = 4.0;
  EXPECT_EQ(config.AutoCloseFor(false), 4.0);
}

struct SizeCase {
  AdSize size;
  int width;
  int height;
};

// Sizes are resolved when the banner is created, as nothing is loaded here. Smart and full-width
// banners take the screen's 360, while a width given outright is kept, even 728 on that screen.
TEST_F(SimulatedAdNetworkTest, BannerSizesResolveAgainstTheScreenWidth) {
  const SizeCase cases[] = {
      {AdSize::Banner(), 320, 50},
      {AdSize::SmartBanner(), 360, 50},
      {AdSize::AnchoredAdaptive(AdSize::FullWidth), 360, 56},
      {AdSize::AnchoredAdaptive(320), 320, 50},
      {AdSize::AnchoredAdaptive(728), 728, 90},
  };
  // Keeps the banners alive: dropping the last pointer to one takes it out of `Banners()`.
  std::vector<std::shared_ptr<BannerView>> banners;
  for (const SizeCase& c : cases) banners.push_back(Net().CreateBannerView("test/size", c.size, AdPosition::Top));
  auto states = Net().Banners();
  // Stops on a count mismatch, because the loop pairs states and cases by index and relies on
  // `Banners()` keeping creation order.
  ASSERT_EQ(states.size(), std::size(cases));
  for (size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(cases[i].size.ToString());
    EXPECT_EQ(states[i].size.width, cases[i].width);
    EXPECT_EQ(states[i].size.height, cases[i].height);
    EXPECT_EQ(states[i].position, AdPosition::Top);
  }
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsShowsHidesOpensAndGoes) {
  auto banner = Net().CreateBannerView("test/banner", AdSize::Banner(), AdPosition::Bottom);
  banner->OnAdLoaded.Subscribe([this] { Record("loaded"); });
  banner->OnAdOpening.Subscribe([this] { Record("opening"); });
  banner->OnAdClosed.Subscribe([this] { Record("closed"); });
  banner->OnPaidEvent.Subscribe([this](const AdValue&) { Record("paid"); });
  EXPECT_NE(banner->ToString().find("test/banner"), std::string::npos);
  EXPECT_NE(banner->ToString().find("bottom"), std::string::npos);

  // Fetches the state anew at each call, so a check sees the effect of the step just before it.
  // `at(0)` throws if the banner is gone.
  auto state = [this] { return Net().Banners().at(0); };
  EXPECT_FALSE(state().loaded);
  const int id = state().id;
  EXPECT_FALSE(Net().ClickBanner(id));  // nothing to tap before it loads
  banner->Load(AdRequest::Empty());
  Frames(1);
  EXPECT_TRUE(state().loaded);
  EXPECT_TRUE(state().visible);
  EXPECT_EQ(state().position, AdPosition::Bottom);

  banner->Hide();
  EXPECT_FALSE(state().visible);
  EXPECT_FALSE(Net().ClickBanner(id));  // a hidden banner can't be tapped
  banner->Show();
  // A second show of a visible banner must change nothing and, as the sequence below confirms, add
  // no event.
  banner->Show();
  EXPECT_TRUE(state().visible);

  EXPECT_TRUE(Net().ClickBanner(id));
  EXPECT_TRUE(state().opened);
  // A banner whose content is already open refuses another tap until `CloseBannerContent()`.
  EXPECT_FALSE(Net().ClickBanner(id));
  EXPECT_TRUE(Net().CloseBannerContent(id));
  EXPECT_FALSE(state().opened);
  Frames(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"loaded", "paid", "opening", "closed"}));

  // A banner leaves the list in two ways: by `Destroy()`, even while the game still holds the
  // pointer, and by dropping the last pointer, as below.
  banner->Destroy();
  EXPECT_TRUE(Net().Banners().empty());
  auto dropped = Net().CreateBannerView("test/dropped", AdSize::Banner(), AdPosition::Top);
  EXPECT_EQ(Net().Banners().size(), 1u);
  dropped.reset();
  EXPECT_TRUE(Net().Banners().empty());
}

TEST_F(SimulatedAdNetworkTest, FailedBannerStaysUnloaded) {
  config.fill = 0.0;
  auto banner = Net().CreateBannerView("test/banner", AdSize::Banner(), AdPosition::Bottom);
  banner->OnAdFailedToLoad.Subscribe([this](const AdError& e) { Record("failed " + e.ToString()); });
  banner->Load(AdRequest::Empty());
  Frames(1);
  // Code 3 and "No fill" are the defaults of `AdNetworkConfig`, since neither `Quick()` nor this
  // test sets them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"failed Code: 3, Message: No fill"}));
  EXPECT_FALSE(Net().Banners().at(0).loaded);
}

// Both ads go away before their loads would end at 0.5 s, and the run lasts 1 s, so a late event
// would show up.
TEST_F(SimulatedAdNetworkTest, DroppedOrDestroyedAdsGetNoMoreEvents) {
  config.latency = 0.5;
  auto dropped = Interstitial("test/dropped");
  auto destroyed = Interstitial("test/destroyed");
  dropped->Load(AdRequest::Empty());
  destroyed->Load(AdRequest::Empty());
  dropped.reset();
  destroyed->Destroy();
  Seconds(1.0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Net().PendingLoadCount(), 0u);
  // A destroyed ad stays silent: this show doesn't even report a failure, unlike a show of an ad
  // that was never loaded.
  destroyed->Show();
  Frames(1);
  EXPECT_TRUE(events.empty());
}

TEST_F(SimulatedAdNetworkTest, AnAdOnScreenStillClosesWhenTheGameDropsIt) {
  auto ad = Interstitial();
  ad->Load(AdRequest::Empty());
  Frames(1);
  ad->Show();
  // The game's pointer goes while the ad is on screen. The handlers must still be reachable for
  // the closed event, or a game paused for the ad would not learn that it ended.
  ad.reset();
  ASSERT_TRUE(Net().CloseShownAd());
  Frames(1);
  EXPECT_EQ(CountOf("closed"), 1);
}

// The new load is issued before the closed event is drained, so an ad must be ready to load as
// soon as it closes. Without that load, another show would fail with `kAdReused`.
TEST_F(SimulatedAdNetworkTest, ClosedAdLoadsAgain) {
  auto ad = Interstitial();
  ad->Load(AdRequest::Empty());
  Frames(1);
  ad->Show();
  Net().CloseShownAd();
  ad->Load(AdRequest::Empty());
  Frames(1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(CountOf("loaded"), 2);
}

// Each callback must run exactly once, with either an ad or an error but not both and not neither.
TEST_F(SimulatedAdNetworkTest, FactoryLoadsHandOverAnAdOrAnError) {
  for (double fill : {1.0, 0.0}) {
    SCOPED_TRACE("fill " + std::to_string(fill));
    config.fill = fill;
    MainLoopQueue localLoop;
    SimulatedAdNetwork net(config, localLoop.Poster());
    int calls = 0;
    bool gotAd = false;
    std::optional<AdError> gotError;
    net.LoadAppOpenAd("test/app-open", ScreenOrientation::Portrait, AdRequest::Empty(),
                      [&](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
                        ++calls;
                        gotAd = ad != nullptr;
                        gotError = error;
                      });
    net.LoadRewardedInterstitialAd("test/ri", AdRequest::Empty(),
                                   [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
                                     ++calls;
                                     EXPECT_EQ(ad != nullptr, !error.has_value());
                                   });
    net.Tick(0.1);
    localLoop.Drain();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(gotAd, fill > 0.5);
    EXPECT_EQ(gotError.has_value(), fill < 0.5);
  }
}

TEST_F(SimulatedAdNetworkTest, RewardedInterstitialAndAppOpenShowOnce) {
  auto appOpen = LoadedAppOpen();
  auto rewardedInterstitial = LoadedRewardedInterstitial();
  ASSERT_TRUE(appOpen && rewardedInterstitial);
  appOpen->Show();
  Net().CloseShownAd();
  rewardedInterstitial->Show([](const Reward&) {});
  Net().CloseShownAd();
  events.clear();
  appOpen->Show();
  rewardedInterstitial->Show([](const Reward&) {});
  Frames(1);
  // The first shows were never drained, so their events arrive in this frame too. Counting just
  // the failures keeps them out of the check.
  EXPECT_EQ(CountOf("failed to show " + std::to_string(AdError::kAdReused)), 2);
  EXPECT_FALSE(Net().Presentation());
}

TEST_F(SimulatedAdNetworkTest, RecordsSdkSettingsAndAppState) {
  std::vector<AppState> states;
  Net().AppStateChanged().Subscribe([&](const AppState& s) { states.push_back(s); });
  Net().SetiOSAppPauseOnBackground(true);
  Net().SetRequestConfiguration(RequestConfiguration{});
  Net().NotifyAppStateChanged(AppState::Background);
  Net().NotifyAppStateChanged(AppState::Foreground);
  // Both changes wait in the queue, and one drain must deliver them in the order they were
  // notified.
  loop.Drain();
  EXPECT_TRUE(Net().IOSAppPauseOnBackground());
  EXPECT_EQ(Net().GetRequestConfiguration().tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
  EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

// The log lines are written by the calls and the tick themselves, so the close line is there
// without another drain.
TEST_F(SimulatedAdNetworkTest, LogsEveryLoadShowAndCloseWithTheUnit) {
  LogCapture log;
  auto ad = Interstitial("aqueduct/interstitial/high");
  ad->Load(AdRequest::WithKeyword("puzzle"));
  Frames(1);
  ad->Show();
  Net().CloseShownAd();
  EXPECT_TRUE(log.Has("ads: load interstitial aqueduct/interstitial/high (keywords: puzzle)"));
  EXPECT_TRUE(log.Has("ads: interstitial aqueduct/interstitial/high loaded"));
  EXPECT_TRUE(log.Has("ads: show interstitial aqueduct/interstitial/high"));
  EXPECT_TRUE(log.Has("ads: close interstitial aqueduct/interstitial/high"));
}

// With no poster the network keeps its events and runs them itself. One tick both completes the
// load and delivers its event, but `Load()` still doesn't call back directly.
TEST_F(SimulatedAdNetworkTest, WithoutAPosterEventsRunAtTheEndOfTheNextTick) {
  SimulatedAdNetwork net(config, nullptr);
  auto ad = net.CreateInterstitialAd("test/own-queue");
  bool loaded = false;
  ad->OnAdLoaded.Subscribe([&] { loaded = true; });
  ad->Load(AdRequest::Empty());
  EXPECT_FALSE(loaded);
  net.Tick(0.0);
  EXPECT_TRUE(loaded);
}

TEST(AdSdkRegistry, UnregisteredSdkIsInertAndSafe) {
  // This test doesn't use the fixture, so it has to quiet the log itself.
  Log::SetQuiet(true);
  AdSdk::SetCurrent(nullptr);
  auto ad = AdSdk::Current().CreateInterstitialAd("test/inert");
  ad->Load(AdRequest::Empty());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  {
    MainLoopQueue loop;
    SimulatedAdNetwork net(Quick(), loop.Poster());
    // The network is destroyed at the end of this scope while it is still registered. `Current()`
    // must then fall back to the inert SDK, not refer to the dead object.
    AdSdk::SetCurrent(&net);
    EXPECT_EQ(&AdSdk::Current(), &net);
  }
  EXPECT_NE(dynamic_cast<SimulatedAdNetwork*>(&AdSdk::Current()), nullptr);  // back to the inert one
}

}  // namespace
