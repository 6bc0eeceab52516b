#include "game/ads/InterstitialAdScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/ads/AdAudio.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace {
bool IsLoaded(const std::shared_ptr<InterstitialAd>& ad) { return ad && ad->IsLoaded(); }
}  // namespace

void InterstitialAdScript::Start() {
  addManager = AdsManager::Instance;
  if (!addManager || !(addManager->interstitialAd || addManager->interstitialVideoAd)) return;
  for (int slot = 0; slot < kSlots; ++slot) BeforeInterstitialRequest2(slot);
}

const std::shared_ptr<InterstitialAd>& InterstitialAdScript::Slot(int adType) const {
  static const std::shared_ptr<InterstitialAd> kNone;
  switch (adType) {
    case 0: return interstitialHigh;
    case 1: return interstitialMed;
    case 2: return interstitialLow;
    default: return kNone;
  }
}

void InterstitialAdScript::BeforeInterstitialRequest2(int adType) {
  if (!addManager) return;
  if (addManager->test_Ads) {
    adUnitId = addManager->interstitialId;
  } else if (adType >= 0 && static_cast<size_t>(adType) < addManager->interstitialAdIDS.size()) {
    adUnitId = addManager->interstitialAdIDS[adType];
  } else {
    return;  // the configuration holds no unit for this slot
  }
  RequestInterstitial2(adType);
}

void InterstitialAdScript::RequestInterstitial2(int adType) {
  std::shared_ptr<InterstitialAd>* slot = nullptr;
  const char* message = nullptr;
  switch (adType) {
    case 0: slot = &interstitialHigh, message = "Requesting Interstitial 1"; break;
    case 1: slot = &interstitialMed, message = "Requesting Interstitial 2"; break;
    case 2: slot = &interstitialLow, message = "Requesting Interstitial 3"; break;
    default: return;
  }
  *slot = AdSdk::Current().CreateInterstitialAd(adUnitId);
  InterstitialAd& ad = **slot;
  ad.OnAdLoaded.Subscribe(m_guard.Guard([this] { HandleOnAdLoaded(); }));
  ad.OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError& error) { HandleOnAdFailedToLoad(error); }));
  const AdRequest request = AdRequest::Empty();
  ad.OnAdOpening.Subscribe(m_guard.Guard([this] { HandleOnAdOpened(); }));
  ad.OnAdClosed.Subscribe(m_guard.Guard([this] { HandleOnAdClosed(); }));
  // A show the SDK refuses never closes: without this adShowing would stay set
  // and keep every later app-open ad away.
  ad.OnAdFailedToShow.Subscribe(m_guard.Guard([this](const AdError& error) { HandleOnAdFailedToShow(error); }));
  ad.Load(request);
  Log::Info(message);
}

void InterstitialAdScript::ShowinterstitialAd() {
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::shared_ptr<InterstitialAd>& ad = Slot(slot);
    if (!IsLoaded(ad)) continue;
    ad->Show();
    if (AdsManager::Instance) AdsManager::Instance->adShowing = true;
    return;
  }
}

void InterstitialAdScript::MakeRequests() {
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
  if (AdsManager::Instance) AdsManager::Instance->adShowing = false;
  AdsManager::SendAnalyticsReport("Interstitial Ad Watched", " Scene: " + Engine::Current().ActiveSceneName(),
                                  std::string(AnalyticsSdk::EventAdImpression));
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
