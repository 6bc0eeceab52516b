#pragma once
// A full-screen rewarded ad for one ad unit.
//
// Lifecycle as InterstitialAd: Load → loaded or failed-to-load → Show →
// opening, impression, paid → reward earned (only when the player watches to
// the end) → closed. Closing early raises closed without a reward.
// Events are raised on the main loop, never from inside Load/Show; releasing
// the last reference cancels undelivered events (an ad on screen is kept
// until it is closed). Main thread only.
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual const std::string& AdUnitId() const = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<Reward> OnUserEarnedReward;
  AdEvent<AdError> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<AdError> OnAdFailedToShow;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdDidRecordImpression;
  AdEvent<AdValue> OnPaidEvent;
};
