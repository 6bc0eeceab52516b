/*
 * Requests a banner at start-up with the size, position and unit chosen from the manager's
 * settings, and shows it once loaded. The SDK's events only log and set loaded and banneropened;
 * Update reads these flags and does the showing.
 */
#include "game/ads/BannerAd.h"

#include "engine/Log.h"
#include "platform/ads/AdSdk.h"

void BannerAd::Start() {
  addManager = AdsManager::Instance;
  // With no manager or all three size switches off, no view is created and Update has nothing to
  // show.
  if (addManager && (addManager->bannerAd || addManager->adaptiveBannerAd || addManager->smartBannerAd))
    BeforeBannerRequest();
}

void BannerAd::BeforeBannerRequest() {
  if (!addManager) return;
  // The first switch that is on wins: with bannerAd and smartBannerAd both set, the standard size
  // is used.
  if (addManager->bannerAd)
    adSize = AdSize::Banner();
  else if (addManager->adaptiveBannerAd)
    adSize = AdSize::AnchoredAdaptive(AdSize::FullWidth);
  else if (addManager->smartBannerAd)
    adSize = AdSize::SmartBanner();
  adposition = addManager->bannerTop ? AdPosition::Top : AdPosition::Bottom;
  adUnitId = addManager->test_Ads ? addManager->bannerId : addManager->bannerAdIDS;
  RequestBanner();
}

void BannerAd::RequestBanner() {
  bannerView = AdSdk::Current().CreateBannerView(adUnitId, adSize, adposition);
  const AdRequest request = AdRequest::Empty();
  // Attached before Load, so that a quick result isn't missed.
  bannerView->OnAdLoaded.Subscribe(m_guard.Guard([this] { HandleOnAdLoaded(); }));
  bannerView->OnAdOpening.Subscribe(m_guard.Guard([this] { HandleOnAdOpened(); }));
  bannerView->OnAdClosed.Subscribe(m_guard.Guard([this] { HandleOnAdClosed(); }));
  bannerView->OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError& error) { HandleOnFailedtoLoad(error); }));
  bannerView->Load(request);
  Log::Info("bannerrequested");
  Log::Info(bannerView->ToString());
  // Shows at once if loaded is already set when Load returns; otherwise Update does it on a later
  // frame.
  if (loaded && bannerView) {
    Log::Info("bannerShowed");
    bannerView->Show();
  }
}

void BannerAd::Update() {
  // Show is repeated each frame while the banner is loaded. Opening it suspends the calls until
  // HandleOnAdClosed clears banneropened.
  if (loaded && bannerView && !banneropened) bannerView->Show();
}

void BannerAd::HandleOnAdLoaded() {
  Log::Info("bannerloaded");
  loaded = true;
}

void BannerAd::HandleOnAdOpened() {
  Log::Info("bannerOpened");
  banneropened = true;
}

void BannerAd::HandleOnAdClosed() {
  Log::Info("bannerClosed");
  banneropened = false;
}

void BannerAd::HandleOnFailedtoLoad(const AdError& error) {
  // loaded is left alone, so after a failed first load it is still false and Update doesn't call
  // Show.
  Log::Info("Banner FailedToLoad event received with message: " + error.ToString());
}
