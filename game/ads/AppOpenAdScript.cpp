/*
 * Runs a cycle of loading, showing and reloading one app-open ad. A finished load only stores the
 * ad; showing is triggered by the delayed launch call or by a resume, and both end in
 * ShowAdIfAvailable, which applies the checks and mutes the game. Dismissal or a failure to
 * present turns the sound back on, drops the used ad and loads the next.
 */
#include "game/ads/AppOpenAdScript.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/ads/AdAudio.h"
#include "platform/ads/AdSdk.h"

void AppOpenAdScript::Start() {
  addManager = AdsManager::Instance;
  if (!addManager || !addManager->appOpenAd) return;
  adUnitId = addManager->test_Ads ? addManager->appOpenAdId : addManager->appOpenAdIDS;
  LoadAd();
  ShowAdIfAvailable();
}

void AppOpenAdScript::LoadAd() {
  AdSdk::Current().LoadAppOpenAd(
      adUnitId, ScreenOrientation::Portrait, AdRequest::Empty(),
      m_guard.Guard([this](const std::shared_ptr<AppOpenAd>& loaded, const std::optional<AdError>& error) {
        OnAdLoaded(loaded, error);
      }));
  // This runs for reloads too, but ShowAdFirstTime returns at once when firstTime is set. If no ad
  // has arrived after 10 s the flag stays unset, so the call scheduled by a later load can still
  // show the launch ad.
  Engine::Current().Invoke(&gameObject(), kFirstShowDelay, m_guard.Guard([this] { ShowAdFirstTime(); }));
}

void AppOpenAdScript::OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>& error) {
  if (error || !loaded) {
    Log::Info("Failed to load the ad. (reason: " + (error ? error->message : std::string()) + ")");
    return;
  }
  ad = std::move(loaded);
}

void AppOpenAdScript::ShowAdFirstTime() {
  if (firstTime || !ad) return;
  Log::Info("firstad");
  firstTime = true;
  // Held back by the gap (an ad on a return to the app came first), the
  // launch-time ad is skipped as a whole: no bar completed, no interstitial
  // skipped after it.
  if (AdsManager::Instance && AdsManager::Instance->HeldByGap("app-open")) return;
  if (AdsManager::Instance) AdsManager::Instance->firsttimeappOpen = true;
  if (onLaunchAdShown) onLaunchAdShown();
  ShowAdIfAvailable();
}

void AppOpenAdScript::ShowAdIfAvailable() {
  if (!ad || isShowingAd || (AdsManager::Instance && AdsManager::Instance->adShowing)) return;
  // Asked last because it logs a skip: the line appears only when an ad was otherwise ready to
  // show.
  if (AdsManager::Instance && AdsManager::Instance->HeldByGap("app-open")) return;
  SetGameAudioListener(false);
  // isShowingAd turns true only when the SDK reports the ad on screen, so a second request can get
  // this far with the same ad. An expired m_subscribed locks to null, which never equals the
  // non-null ad.
  if (m_subscribed.lock() != ad) {
    m_subscribed = ad;
    ad->OnAdDidDismissFullScreenContent.Subscribe(m_guard.Guard([this] { HandleAdDidDismissFullScreenContent(); }));
    ad->OnAdFailedToPresentFullScreenContent.Subscribe(
        m_guard.Guard([this](const AdError& error) { HandleAdFailedToPresentFullScreenContent(error); }));
    ad->OnAdDidPresentFullScreenContent.Subscribe(m_guard.Guard([this] { HandleAdDidPresentFullScreenContent(); }));
    ad->OnAdDidRecordImpression.Subscribe(m_guard.Guard([this] { HandleAdDidRecordImpression(); }));
    ad->OnPaidEvent.Subscribe(m_guard.Guard([this](const AdValue& value) { HandlePaidEvent(value); }));
  }
  ad->Show();
}

void AppOpenAdScript::OnApplicationPause(bool paused) {
  AdsManager* manager = AdsManager::Instance;
  if (paused) {
    // Clearing here drops a flag left from earlier, so only one set between this pause and the
    // resume suppresses the ad, and it does so once.
    if (manager) manager->ReturnFromAd = false;
    return;
  }
  if (manager && manager->ReturnFromAd) {
    manager->ReturnFromAd = false;
    return;
  }
  ShowAdIfAvailable();
}

void AppOpenAdScript::HandleAdDidDismissFullScreenContent() {
  SetGameAudioListener(true);
  Engine& engine = Engine::Current();
  if (engine.ActiveSceneName() == "LoadingScene") engine.LoadScene("Home");
  Log::Info("Closed app open ad");
  if (AdsManager::Instance) AdsManager::Instance->FullScreenAdClosed();
  // The old ad is released before LoadAd, so the reset can't discard its replacement and a resume
  // in between finds nothing to show.
  ad.reset();
  isShowingAd = false;
  LoadAd();
}

// Undoes the mute made before Show. No gap starts, since no ad was closed.
void AppOpenAdScript::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
  Log::Info("Failed to present the ad (reason: " + error.message + ")");
  SetGameAudioListener(true);
  ad.reset();
  LoadAd();
}

void AppOpenAdScript::HandleAdDidPresentFullScreenContent() {
  Log::Info("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAdScript::HandleAdDidRecordImpression() { Log::Info("Recorded ad impression"); }

void AppOpenAdScript::HandlePaidEvent(const AdValue& value) {
  Log::Info("Received paid event. (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
}
