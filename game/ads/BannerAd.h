#pragma once
// Puts one banner at the top or bottom edge at start-up and keeps asking it
// to show every frame while it is loaded and its page is not open (a tapped
// banner opens its page; the requests pause until it closes). Never hidden or
// destroyed; a failed load is logged and not retried.
//
// Lifecycle: a behaviour on the ad manager's object. Start requests the
// banner when a banner switch is on. Handlers run on the main loop.
// Main thread only.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HandlerGuard.h"
#include "platform/ads/BannerView.h"

class BannerAd : public Behaviour {
 public:
  Handle<AdsManager> addManager;
  std::shared_ptr<BannerView> bannerView;
  std::string adUnitId;
  AdPosition adposition = AdPosition::Bottom;
  AdSize adSize = AdSize::Banner();
  bool loaded = false;
  bool banneropened = false;

  void Start() override;
  void Update() override;

  void BeforeBannerRequest();

  void HandleOnAdLoaded();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnFailedtoLoad(const AdError& error);

 private:
  void RequestBanner();

  HandlerGuard m_guard;
};
