#pragma once
// Keeps one rewarded interstitial and shows it when the ad manager asks
// (AdsManager::ShowRewardedinterstitial). A new one is requested only after a
// reward has been earned; a dismissed ad without a reward stays stored, and
// asking again asks that same, already shown, object (the SDK refuses it).
//
// Lifecycle: a behaviour on the ad manager's object; Start requests the first
// ad when the switch is on. Callbacks run on the main loop. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HandlerGuard.h"
#include "platform/ads/RewardedInterstitialAd.h"

class RewardedInterstitial : public Behaviour, public AdsManager::RewardedInterstitialController {
 public:
  static RewardedInterstitial* Instance;

  Handle<AdsManager> addManager;
  bool Adloaded = false;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
  std::string adUnitId;

  void Start() override;
  void OnDestroy() override;

  void ShowRewardedInterstitialAd() override;
  void BeforeRewardedInterVideoIdRequest();
  void RequestRewardedInterstitialAd();

 private:
  void adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error);
  void userEarnedRewardCallback(const Reward& reward);
  void HandleAdFailedToPresent(const AdError& error);
  void HandleAdDidPresent();
  void HandleAdDidDismiss();
  void HandlePaidEvent(const AdValue& value);

  HandlerGuard m_guard;
};
