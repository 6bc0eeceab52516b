/*
 * Connects the game to the ad SDK: it starts the SDK, keeps an interstitial and a rewarded ad
 * requested, and passes their events on as its own. Start leads through the initialization
 * callback to the first requests, and each closed ad asks for its successor. ShowAds thins out
 * interstitials with a counter kept in Prefs, so the count carries on after a restart. Callbacks
 * that capture this are wrapped by m_guard; those that only print are subscribed bare.
 */
#include "game/ads/Admobs.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/ads/AdsManager.h"

void Admobs::Start() {
  AdSdk& sdk = AdSdk::Current();
  sdk.SetiOSAppPauseOnBackground(true);
  RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  // Handed over before Initialize, so that it is in place when the first ads are requested.
  sdk.SetRequestConfiguration(configuration);
  sdk.Initialize(m_guard.Guard([this](const InitializationStatus& status) { HandleInitCompleteAction(status); }));
  sdk.AppStateChanged().Subscribe(m_guard.Guard([this](AppState state) { OnAppStateChanged(state); }));
  Prefs& prefs = Prefs::Current();
  timer = prefs.HasKey(kTimerKey) ? prefs.GetInt(kTimerKey) : timerset;
}

void Admobs::HandleInitCompleteAction(const InitializationStatus&) {
  Log::Info("Initialization complete.");
  // The first requests are posted to the main loop rather than made inside the SDK's callback. A
  // banner is not among them; it needs its own call to RequestBanner.
  AdSdk::Current().PostToMainLoop(m_guard.Guard([this] {
    RequestInterstitial();
    RequestRewardBasedVideo();
  }));
}

AdRequest Admobs::CreateAdRequest() { return AdRequest::WithKeyword(kKeyword); }

void Admobs::PrintStatus(const std::string& message) { Log::Info(message); }

std::string Admobs::PaidText(const std::string& what, const AdValue& value) {
  return what + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

void Admobs::OnAppStateChanged(AppState state) { Log::Info(std::string("App State is ") + ToString(state)); }

void Admobs::RequestBanner() {
  PrintStatus("Requesting Banner ad.");
  // The old view is destroyed before a new one is made, so repeated calls do not stack banners.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  bannerView = AdSdk::Current().CreateBannerView(banner_adid_android, AdSize::Banner(), AdPosition::Bottom);
  bannerView->OnAdLoaded.Subscribe(m_guard.Guard([this] { OnAdLoadedEvent.Invoke(); }));
  bannerView->OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError&) { OnAdFailedToLoadEvent.Invoke(); }));
  bannerView->OnAdOpening.Subscribe(m_guard.Guard([this] { OnAdOpeningEvent.Invoke(); }));
  bannerView->OnAdClosed.Subscribe(m_guard.Guard([this] { OnAdClosedEvent.Invoke(); }));
  bannerView->OnPaidEvent.Subscribe(
      [](const AdValue& value) { PrintStatus(PaidText("Banner ad received a paid event.", value)); });
  // Load comes after all the subscriptions, so no result can arrive before its listener; the other
  // two requests keep the same order.
  bannerView->Load(CreateAdRequest());
}

void Admobs::RequestInterstitial() {
  PrintStatus("Requesting Interstitial ad.");
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  interstitialAd = AdSdk::Current().CreateInterstitialAd(inter_adid_android);
  InterstitialAd& ad = *interstitialAd;
  ad.OnAdLoaded.Subscribe(m_guard.Guard([this] {
    PrintStatus("Interstitial ad loaded.");
    OnAdLoadedEvent.Invoke();
  }));
  ad.OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError& error) {
    PrintStatus("Interstitial ad failed to load with error: " + error.message);
    OnAdFailedToLoadEvent.Invoke();
  }));
  ad.OnAdOpening.Subscribe(m_guard.Guard([this] {
    PrintStatus("Interstitial ad opening.");
    OnAdOpeningEvent.Invoke();
  }));
  ad.OnAdClosed.Subscribe(m_guard.Guard([this] {
    PrintStatus("Interstitial ad closed.");
    // The manager learns of the close before OnAdClosedEvent goes out, and the next ad is
    // requested in between, so listeners find both done.
    if (AdsManager::Instance) AdsManager::Instance->FullScreenAdClosed();
    if (interstitialAd) {
      interstitialAd->Destroy();
      interstitialAd.reset();
    }
    RequestInterstitial();
    OnAdClosedEvent.Invoke();
  }));
  ad.OnAdDidRecordImpression.Subscribe([] { PrintStatus("Interstitial ad recorded an impression."); });
  ad.OnAdFailedToShow.Subscribe([](const AdError&) { PrintStatus("Interstitial ad failed to show."); });
  ad.OnPaidEvent.Subscribe(
      [](const AdValue& value) { PrintStatus(PaidText("Interstitial ad received a paid event.", value)); });
  ad.Load(CreateAdRequest());
}

// Only calls made with a loaded ad count. With timerset at 3 the counter goes 2, 1, 0: the third
// call shows the ad and sets it back to 3. A call without a loaded ad returns early and leaves the
// counter as it was.
void Admobs::ShowAds() {
  if (!interstitialAd || !interstitialAd->IsLoaded()) {
    PrintStatus("Interstitial ad is not ready yet.");
    return;
  }
  // After a held request the counter stands at 0, so this makes it -1; the tests below therefore
  // ask for zero or less, not for zero exactly.
  --timer;
  if (timer <= 0 && AdsManager::Instance && AdsManager::Instance->HeldByGap("interstitial")) {
    // Too soon after the last full-screen ad: this request keeps its turn, so
    // the next one past the gap shows, and the rate stays one in timerset.
    timer = 0;
  } else if (timer <= 0) {
    interstitialAd->Show();
    Log::Info("Showing");
    timer = timerset;
  }
  // Saved after every counted call, whether the ad was shown, held or not yet due.
  Prefs::Current().SetInt(kTimerKey, timer);
}

void Admobs::RequestRewardBasedVideo() {
  rewardedAd = AdSdk::Current().CreateRewardedAd(reward_adid_android);
  RewardedAd& ad = *rewardedAd;
  ad.OnAdLoaded.Subscribe(m_guard.Guard([this] { OnAdLoadedEvent.Invoke(); }));
  ad.OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError&) { OnAdFailedToLoadEvent.Invoke(); }));
  ad.OnAdOpening.Subscribe(m_guard.Guard([this] { OnAdOpeningEvent.Invoke(); }));
  // Passed on to listeners, unlike the interstitial's failure to show, which is only logged.
  ad.OnAdFailedToShow.Subscribe(m_guard.Guard([this](const AdError&) { OnAdFailedToShowEvent.Invoke(); }));
  ad.OnAdClosed.Subscribe(m_guard.Guard([this] {
    if (AdsManager::Instance) AdsManager::Instance->FullScreenAdClosed();
    RequestRewardBasedVideo();
    OnAdClosedEvent.Invoke();
  }));
  // The reward has its own event, apart from closing: an ad closed early raises OnAdClosedEvent
  // alone, so a prize must hang on this one.
  ad.OnUserEarnedReward.Subscribe(m_guard.Guard([this](const Reward&) { OnUserEarnedRewardEvent.Invoke(); }));
  ad.Load(CreateAdRequest());
}

// Rewarded ads stay out of the timerset count and do not ask about the gap here. Before the first
// request there is no ad, and the call does nothing.
void Admobs::RewardShow() {
  if (rewardedAd) rewardedAd->Show();
}
