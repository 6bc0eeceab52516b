#pragma once
// A rewarded interstitial. There is no empty object: AdSdk::LoadRewardedInterstitialAd
// hands a loaded one (or an error) to its callback, on the main loop.
//
// Lifecycle: loaded → Show(rewardCallback) → presented, paid → the reward
// callback (only when watched to the end) → dismissed. An object shows once:
// asking it again raises failed-to-present. Releasing the last reference
// cancels undelivered events (an ad on screen is kept until it is dismissed).
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

class RewardedInterstitialAd {
 public:
  using RewardCallback = std::function<void(const Reward&)>;
  // Exactly one of the two is set: the loaded ad, or the load error.
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& error)>;

  virtual ~RewardedInterstitialAd() = default;

  virtual void Show(RewardCallback onUserEarnedReward) = 0;
  virtual const std::string& AdUnitId() const = 0;

  AdEvent<AdError> OnAdFailedToPresentFullScreenContent;
  AdEvent<> OnAdDidPresentFullScreenContent;
  AdEvent<> OnAdDidDismissFullScreenContent;
  AdEvent<AdValue> OnPaidEvent;
};
