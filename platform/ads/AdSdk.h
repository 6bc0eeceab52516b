#pragma once
// The mobile ad SDK as the game's ad controllers use it. The desktop build
// serves it with SimulatedAdNetwork; a phone build puts the real SDK behind
// the same operations.
//
// Threads: every operation is called on the engine's main thread, and every
// event, load callback, completion and app-state change is delivered there
// too, posted to the main loop, never run from inside the call that caused it.
//
// The engine registers the SDK it built with SetCurrent() at start-up, before
// any controller runs; the controllers reach it through Current().
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

// How an SDK hands work to the engine's main loop: the engine runs each posted
// action on its main thread, in posting order, at its next chance.
using MainLoopPoster = std::function<void(std::function<void()>)>;

class AdSdk {
 public:
  using InitCompleteCallback = std::function<void(const InitializationStatus&)>;

  virtual ~AdSdk() = default;

  virtual void Initialize(InitCompleteCallback onComplete) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  // Pauses the app while an ad is in the background on iOS; recorded elsewhere.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;

  virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                          RewardedInterstitialAd::LoadCallback callback) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenAd::LoadCallback callback) = 0;

  // Raised when the app goes to the background or comes back.
  virtual AdEvent<AppState>& AppStateChanged() = 0;

  // Runs an action on the main loop later (for callbacks that arrive elsewhere).
  virtual void PostToMainLoop(std::function<void()> action) = 0;

  // The registered SDK. Before the engine registers one, an inert network
  // that never loads anything (one warning in the log at first use).
  static AdSdk& Current();
  static void SetCurrent(AdSdk* sdk);
  // Clears the registration when it is `sdk` (an SDK going away calls this).
  static void Unregister(const AdSdk* sdk);
};
