#pragma once
// The desktop ad SDK: a simulated ad network that really loads, fails, shows
// and closes ads, so the game's ad controllers run every one of their paths.
//
// Time: nothing happens on its own. The engine calls Tick(now) once a frame
// with the scene clock; loads complete, watch time runs and auto-close fires
// inside Tick, so a headless run (1/60 s a frame) with a fixed seed repeats
// exactly. Loads finish `latency ± latency_jitter` seconds after Load(), and
// succeed with probability `fill`, else fail with the configured error.
//
// Events: every event, load callback and completion is handed to the poster
// that the engine supplies and runs when the engine's main loop runs it, never
// from inside Load/Show/Tick. Without a poster they run at the end of the next
// Tick instead.
//
// Full screen: one interstitial, rewarded, rewarded interstitial or app-open
// ad on screen at a time; Show() of another raises its failed-to-show. The ad
// on screen is described by Presentation(); the engine's overlay draws it and
// calls CloseShownAd() / ClickShownAd() on the player's input. A rewarded
// format grants its reward only once watched for `watch_time` seconds.
// Banners: Banners() lists the live ones with their visibility and position.
//
// Every load, show and close is written to the debug log with its unit id.
// Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/AdNetworkConfig.h"
#include "platform/ads/AdPresentation.h"
#include "platform/ads/AdSdk.h"

struct SimulatedAdNetworkCore;

class SimulatedAdNetwork final : public AdSdk {
 public:
  static constexpr int kDefaultScreenWidthDp = 360;  // a 720-pixel-wide phone at 2x

  SimulatedAdNetwork(const AdNetworkConfig& config, MainLoopPoster poster);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  // AdSdk
  void Initialize(InitCompleteCallback onComplete) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  RewardedInterstitialAd::LoadCallback callback) override;
  void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenAd::LoadCallback callback) override;
  AdEvent<AppState>& AppStateChanged() override;
  void PostToMainLoop(std::function<void()> action) override;

  // The engine's side.
  void Tick(double nowSeconds);
  void NotifyAppStateChanged(AppState state);
  // A shown full-screen ad closes by itself this long after it opened (never
  // before its close button works); nullopt: only the player closes it.
  void SetAutoCloseAfter(std::optional<double> seconds);
  // The width that full-width and adaptive banners span.
  void SetScreenWidthDp(int widthDp);

  // The overlay's side.
  std::optional<AdPresentation> Presentation() const;
  // The player pressed close. False (and nothing happens) when nothing is on
  // screen or the close button doesn't work yet.
  bool CloseShownAd();
  // The player tapped the ad itself: counted and logged.
  bool ClickShownAd();
  std::vector<BannerState> Banners() const;
  // The player tapped a loaded, visible banner: its content opens (opening).
  bool ClickBanner(int bannerId);
  // The player came back from the banner's content (closed).
  bool CloseBannerContent(int bannerId);

  // What the game set, for the overlay and tests.
  const AdNetworkConfig& Config() const;
  bool IsInitialized() const;
  RequestConfiguration GetRequestConfiguration() const;
  bool IOSAppPauseOnBackground() const;
  AppState CurrentAppState() const;
  double Now() const;
  size_t PendingLoadCount() const;

 private:
  std::shared_ptr<SimulatedAdNetworkCore> m_core;
};
