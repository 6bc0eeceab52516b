/*
 * Requests, shows and replaces the interstitials of the three slots. A request runs in two steps:
 * BeforeInterstitialRequest2 puts the slot's unit in adUnitId, then RequestInterstitial2 builds
 * the ad object, attaches the handlers and loads it. Showing raises the manager's adShowing, and
 * the closed and failed-to-show handlers lower it again. The closed handler also starts the next
 * round of requests, so the slots refill after an ad has been watched.
 */
#include "game/ads/InterstitialAdScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/ads/AdAudio.h"
#include "game/ads/PrioritySlots.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"

using PrioritySlots::IsLoaded;

void InterstitialAdScript::Start() {
  addManager = AdsManager::Instance;
  if (!addManager || !(addManager->interstitialAd || addManager->interstitialVideoAd)) return;
  for (int slot = 0; slot < kSlots; ++slot) BeforeInterstitialRequest2(slot);
}

const std::shared_ptr<InterstitialAd>& InterstitialAdScript::Slot(int adType) const {
  // The result is a reference, so the "no such slot" case needs an empty pointer that outlives the
  // call.
  static const std::shared_ptr<InterstitialAd> kNone;
  const auto* slot = PrioritySlots::Select(adType, interstitialHigh, interstitialMed, interstitialLow);
  return slot ? *slot : kNone;
}

void InterstitialAdScript::BeforeInterstitialRequest2(int adType) {
  if (!addManager) return;
  // In test mode every slot gets the same unit. In live mode a list of two units serves slots 0
  // and 1, and slot 2 gets nullptr and is skipped.
  const std::string* unit =
      PrioritySlots::Unit(addManager->test_Ads, addManager->interstitialId, addManager->interstitialAdIDS, adType);
  if (!unit) return;  // the configuration holds no unit for this slot
  adUnitId = *unit;
  RequestInterstitial2(adType);
}

void InterstitialAdScript::RequestInterstitial2(int adType) {
  // This is the address of the member itself, so the assignment below replaces the slot's ad and
  // drops this controller's hold on the former one.
  std::shared_ptr<InterstitialAd>* slot =
      PrioritySlots::Select(adType, interstitialHigh, interstitialMed, interstitialLow);
  if (!slot) return;
  *slot = AdSdk::Current().CreateInterstitialAd(adUnitId);
  InterstitialAd& ad = **slot;
  // The handlers are attached before Load, so no event of the load can come too early for them.
  // They capture this, which is why each one goes through the guard.
  ad.OnAdLoaded.Subscribe(m_guard.Guard([this] { HandleOnAdLoaded(); }));
  ad.OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError& error) { HandleOnAdFailedToLoad(error); }));
  const AdRequest request = AdRequest::Empty();
  ad.OnAdOpening.Subscribe(m_guard.Guard([this] { HandleOnAdOpened(); }));
  ad.OnAdClosed.Subscribe(m_guard.Guard([this] { HandleOnAdClosed(); }));
  // A show the SDK refuses never closes: without this adShowing would stay set
  // and keep every later app-open ad away.
  ad.OnAdFailedToShow.Subscribe(m_guard.Guard([this](const AdError& error) { HandleOnAdFailedToShow(error); }));
  ad.Load(request);
  Log::Info("Requesting Interstitial " + std::to_string(adType + 1));
}

void InterstitialAdScript::ShowinterstitialAd() {
  const auto* ad = PrioritySlots::FirstLoaded(interstitialHigh, interstitialMed, interstitialLow);
  if (!ad) return;
  (*ad)->Show();
  // Set as soon as the show is asked for, without waiting for the opened event.
  if (AdsManager::Instance) AdsManager::Instance->adShowing = true;
}

void InterstitialAdScript::MakeRequests() {
  // A slot that still holds a loaded ad keeps it; only empty or used slots cost a new request.
  for (int slot = 0; slot < kSlots; ++slot)
    if (!IsLoaded(Slot(slot))) BeforeInterstitialRequest2(slot);
}

// The loaded event carries no arguments, so nothing follows the text.
void InterstitialAdScript::HandleOnAdLoaded() { Log::Info("Interstitial AdS loaded event received"); }

void InterstitialAdScript::HandleOnAdFailedToLoad(const AdError& args) {
  Log::Info("HandleInterstitialAdFailedToLoad event received with message: " + args.ToString());
}

void InterstitialAdScript::HandleOnAdFailedToShow(const AdError& error) {
  if (AdsManager::Instance) AdsManager::Instance->adShowing = false;
  Log::Info("Interstitial failed to show: " + error.ToString());
}

void InterstitialAdScript::HandleOnAdOpened() { SetGameAudioListener(false); }

void InterstitialAdScript::HandleOnAdClosed() {
  SetGameAudioListener(true);
  if (AdsManager::Instance) {
    AdsManager::Instance->adShowing = false;
    AdsManager::Instance->FullScreenAdClosed();
  }
  AdsManager::SendAnalyticsReport("Interstitial Ad Watched", " Scene: " + Engine::Current().ActiveSceneName(),
                                  std::string(AnalyticsSdk::EventAdImpression));
  // Test mode replaces all three slots, loaded or not, and leaves before ReturnFromAd is set.
  if (addManager && addManager->test_Ads) {
    for (int slot = 0; slot < kSlots; ++slot) BeforeInterstitialRequest2(slot);
    return;
  }
  MakeRequests();
  if (AdsManager::Instance) {
    AdsManager::Instance->ReturnFromAd = true;
    Log::Info(std::string(" ReturnFromAd INT: ") + (AdsManager::Instance->ReturnFromAd ? "True" : "False"));
  }
  Log::Info("HandleAdClosed event received");
}
