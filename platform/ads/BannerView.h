#pragma once
// A banner at the top or bottom edge of the screen.
//
// Lifecycle: created by AdSdk::CreateBannerView (visible, nothing loaded) →
// Load → loaded (drawn while visible) or failed-to-load. Show()/Hide() switch
// visibility at any time. When the player taps it the banner's content opens
// (opening) until the player comes back (closed). Destroy() removes it for
// good; releasing the last reference does the same.
// Events are raised on the main loop. Main thread only.
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

class BannerView {
 public:
  virtual ~BannerView() = default;

  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;
  // For log lines: unit, size and position.
  virtual std::string ToString() const = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<AdError> OnAdFailedToLoad;
  AdEvent<AdValue> OnPaidEvent;
};
