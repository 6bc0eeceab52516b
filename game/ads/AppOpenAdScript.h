#pragma once
// App-open ads: loads one, shows it once about 10 seconds after launch over
// the loading screen (completing the loading bar, so the home screen follows,
// and skipping the next interstitial), and afterwards shows a fresh one each
// time the app comes back to the foreground, unless the player is just
// returning from another full-screen ad or an interstitial is on screen. None
// shows within the ad manager's gap after a full-screen ad's close: that one
// is skipped with a log line (the launch-time one as a whole).
//
// Lifecycle: a behaviour on the ad manager's object (it must hear every pause
// and resume). Start loads when the switch is on; every load schedules one
// ShowAdFirstTime 10 s later, which acts only once per controller. Handlers,
// callbacks and the delayed call run on the main loop. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HandlerGuard.h"
#include "platform/ads/AppOpenAd.h"

class AppOpenAdScript : public Behaviour {
 public:
  static constexpr float kFirstShowDelay = 10.f;
  // Called when the launch-time ad is about to show: the screen waiting for
  // it (the loading screen) sets this while it is up and clears it as it goes.
  static inline std::function<void()> onLaunchAdShown;

  Handle<AdsManager> addManager;
  std::shared_ptr<AppOpenAd> ad;
  std::string adUnitId;
  bool isShowingAd = false;

  void Start() override;
  void OnApplicationPause(bool paused) override;

  void LoadAd();
  void ShowAdIfAvailable();
  bool FirstTime() const { return firstTime; }

  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const AdError& error);
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const AdValue& value);

 private:
  void ShowAdFirstTime();
  void OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>& error);

  bool firstTime = false;
  // The stored ad whose events are already subscribed: asking to show it
  // again must not subscribe the handlers twice. Held weakly, never by
  // address: the next ad loaded may live where the dismissed one did.
  std::weak_ptr<const AppOpenAd> m_subscribed;
  HandlerGuard m_guard;
};
