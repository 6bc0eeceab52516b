#pragma once
// The older all-in-one ad controller: initialises the ad SDK, keeps one
// interstitial and one rewarded ad loaded, can put up a bottom banner, shows
// the interstitial only on every `timerset`-th request (the countdown is kept
// in the preferences store under "xtimer"; a request that is due within the
// ad manager's gap after a full-screen ad is skipped but keeps its turn), and
// hands every ad event on to callback lists set up on its object. The game's
// flow goes through AdsManager and its controllers instead; this one runs
// only where a scene places it.
//
// Lifecycle: Start initialises and subscribes; the loads follow the SDK's
// initialisation. Handlers run on the main loop and do nothing once the
// controller is gone. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/ads/HandlerGuard.h"
#include "platform/ads/AdSdk.h"

class Admobs : public Behaviour {
 public:
  // Callbacks without arguments, set up on the scene object, invoked as a whole.
  struct CallbackList {
    std::vector<std::function<void()>> callbacks;
    void Invoke() const {
      for (const auto& callback : callbacks)
        if (callback) callback();
    }
  };

  static constexpr const char* kTimerKey = "xtimer";
  // The one targeting keyword of every request.
  static constexpr const char* kKeyword = "puzzle";

  std::string inter_adid_android;
  std::string reward_adid_android;
  // The interstitial shows on every timerset-th request that finds one loaded.
  int timerset = 0;

  // Declared for the other platforms and the app; never read.
  std::string appid_android;
  std::string appid_ios;
  std::string banner_adid_ios;
  std::string inter_adid_ios;
  std::string reward_adid_ios;

  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitialAd;
  std::shared_ptr<RewardedAd> rewardedAd;

  CallbackList OnAdLoadedEvent;
  CallbackList OnAdFailedToLoadEvent;
  CallbackList OnAdOpeningEvent;
  CallbackList OnAdFailedToShowEvent;
  CallbackList OnUserEarnedRewardEvent;
  CallbackList OnAdClosedEvent;

  void Start() override;

  void RequestBanner();
  void ShowBanner() {}
  void HideBanner() {}
  void DestroyBanner() {}
  void OnAppStateChanged(AppState state);
  void RequestInterstitial();
  void ShowAds();
  void RequestRewardBasedVideo();
  void RewardShow();

  void SetBannerUnit(std::string unit) { banner_adid_android = std::move(unit); }
  int Timer() const { return timer; }

 private:
  void HandleInitCompleteAction(const InitializationStatus& status);
  static AdRequest CreateAdRequest();
  static void PrintStatus(const std::string& message);
  static std::string PaidText(const std::string& what, const AdValue& value);

  std::string banner_adid_android;
  int timer = 0;
  HandlerGuard m_guard;
};
