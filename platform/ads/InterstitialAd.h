#pragma once
// A full-screen interstitial for one ad unit.
//
// Lifecycle: created by AdSdk::CreateInterstitialAd, then Load → loaded or
// failed-to-load → Show → opening, impression, paid → (the player closes it)
// → closed. IsLoaded() is true from the loaded moment until Show() is called.
// Load() again on the same object after it was shown or failed starts a new load.
// Events are raised on the main loop, never from inside Load/Show. Releasing
// the last reference (or Destroy()) cancels every event not yet delivered,
// except that an ad on screen is kept until it is closed.
// Main thread only.
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;

  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<AdError> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdDidRecordImpression;
  AdEvent<AdError> OnAdFailedToShow;
  AdEvent<AdValue> OnPaidEvent;
};
