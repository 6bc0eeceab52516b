#pragma once
// Keeps up to three interstitials loaded, one per priority slot (0 high, 1
// medium, 2 low), and shows the best loaded one when the ad manager asks.
// While one is up the game is silent; when it closes the audio comes back, an
// "Interstitial Ad Watched" event is sent, slots are reloaded, and (live mode)
// the return from the ad is marked so no app-open ad follows on resume.
//
// Lifecycle: a behaviour on the ad manager's object. Start requests the three
// slots when an interstitial switch is on; each request replaces the slot's
// ad object. Handlers run on the main loop. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HandlerGuard.h"
#include "game/ads/PrioritySlots.h"
#include "platform/ads/InterstitialAd.h"

class InterstitialAdScript : public Behaviour, public AdsManager::InterstitialController {
 public:
  static constexpr int kSlots = PrioritySlots::kCount;

  Handle<AdsManager> addManager;
  std::shared_ptr<InterstitialAd> interstitialHigh;
  std::shared_ptr<InterstitialAd> interstitialMed;
  std::shared_ptr<InterstitialAd> interstitialLow;
  std::string adUnitId;

  void Start() override;

  void ShowinterstitialAd() override;
  void BeforeInterstitialRequest2(int adType);

  // The ad object of slot 0, 1 or 2 (none before its first request).
  const std::shared_ptr<InterstitialAd>& Slot(int adType) const;

 private:
  void RequestInterstitial2(int adType);
  void MakeRequests();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const AdError& args);
  void HandleOnAdOpened();
  void HandleOnAdFailedToShow(const AdError& error);
  void HandleOnAdClosed();

  HandlerGuard m_guard;
};
