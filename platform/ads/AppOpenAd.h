#pragma once
// An app-open ad, shown at launch and when the player comes back to the app.
// There is no empty object: AdSdk::LoadAppOpenAd hands a loaded one (or an
// error) to its callback, on the main loop. A loaded ad does not expire.
//
// Lifecycle: loaded → Show → presented, impression, paid → dismissed. An
// object shows once: asking it again raises failed-to-present. Releasing the
// last reference cancels undelivered events (an ad on screen is kept until
// it is dismissed). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

class AppOpenAd {
 public:
  // Exactly one of the two is set: the loaded ad, or the load error.
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;

  virtual ~AppOpenAd() = default;

  virtual void Show() = 0;
  virtual const std::string& AdUnitId() const = 0;

  AdEvent<> OnAdDidDismissFullScreenContent;
  AdEvent<AdError> OnAdFailedToPresentFullScreenContent;
  AdEvent<> OnAdDidPresentFullScreenContent;
  AdEvent<> OnAdDidRecordImpression;
  AdEvent<AdValue> OnPaidEvent;
};
