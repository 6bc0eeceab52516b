/*
 * Takes the game's requests for full-screen ads, decides whether an interstitial may go ahead, and
 * passes requests on to whichever controller sits on the same object. Interstitials face two
 * checks, the one-time skip after the launch ad and then the time gap, while rewarded requests go
 * straight through. Closing ads report back through FullScreenAdClosed, which restarts the gap.
 * BuildTemplate loads the settings and assembles the object with its controllers.
 */
#include "game/ads/AdsManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/ads/AppOpenAdScript.h"
#include "game/ads/BannerAd.h"
#include "game/ads/FireBaseInit.h"
#include "game/ads/InterstitialAdScript.h"
#include "game/ads/RewardAdScript.h"
#include "game/ads/RewardedInterstitial.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::Awake() {
  Engine::Current().DontDestroyOnLoad(&gameObject());
  // A second manager is neither registered nor destroyed.
  if (!Instance) Instance = this;
  ReturnFromAd = false;
}

void AdsManager::Start() {
  AdSdk::Current().Initialize([](const InitializationStatus&) {});
}

void AdsManager::OnDestroy() {
  // Only the registered manager clears the pointer; the end of a second one leaves the first
  // registered.
  if (Instance == this) Instance = nullptr;
}

// The launch flag is tested before the gap and used up by one request, so that request is dropped
// even when no gap is configured. The next one is judged by the gap alone.
void AdsManager::Showinterstitial() {
  if (firsttimeappOpen) {
    // The launch-time app-open ad was just on screen: skip this one.
    firsttimeappOpen = false;
    Log::Info("ads: interstitial skipped after the app-open ad");
    return;
  }
  if (HeldByGap("interstitial")) return;
  if (auto* c = gameObject().GetBehaviour<InterstitialController>())
    c->ShowinterstitialAd();
  else
    Log::Info("ads: no interstitial controller; request dropped");
}

void AdsManager::FullScreenAdClosed() { m_lastFullScreenClose = Engine::Current().Time(); }

// With a close at 100 s and a gap of 30 s, a call at 112 s gives 100 + 30 - 112 = 18; from 130 s
// on it gives 0. The empty optional means no ad has closed yet, which a stored time of 0 could not
// express.
double AdsManager::FullScreenGapLeft() const {
  if (minFullScreenGapSeconds <= 0 || !m_lastFullScreenClose) return 0;
  const double left = *m_lastFullScreenClose + minFullScreenGapSeconds - Engine::Current().Time();
  return left > 0 ? left : 0;
}

bool AdsManager::HeldByGap(const std::string& kind) const {
  const double left = FullScreenGapLeft();
  if (left <= 0) return false;
  char text[96];
  std::snprintf(text, sizeof text, ": %.2f s left of the %g s gap after the last full-screen ad", left,
                minFullScreenGapSeconds);
  Log::Info("ads: " + kind + " skipped on " + Engine::Current().ActiveSceneName() + text);
  return true;
}

void AdsManager::ShowRewardedinterstitial() {
  if (auto* c = gameObject().GetBehaviour<RewardedInterstitialController>())
    c->ShowRewardedInterstitialAd();
  else
    Log::Info("ads: no rewarded interstitial controller; request dropped");
}

void AdsManager::ShowRewardAD(int adtype) {
  rewardAdType = adtype;
  if (auto* c = gameObject().GetBehaviour<RewardController>())
    c->UserChoseToWatchAd();
  else
    Log::Info("ads: no rewarded ad controller; request dropped");
}

// The loaded check comes before the grant is stored, so a refused request leaves an earlier
// pending grant in place, though the ad type has already changed. That check also found the
// controller, which is why the lookup below is used without a null test.
bool AdsManager::ShowRewardAD(int adtype, std::function<void()> grant) {
  rewardAdType = adtype;
  if (!RewardAdLoaded()) return false;
  m_rewardGrant = std::move(grant);
  gameObject().GetBehaviour<RewardController>()->UserChoseToWatchAd();
  return true;
}

bool AdsManager::RewardAdLoaded() const {
  auto* c = gameObject().GetBehaviour<RewardController>();
  return c && c->HasLoadedAd();
}

void AdsManager::RewardAfterWatchingAd() {
  // The member is emptied before the grant runs: a grant that requests another rewarded ad stores
  // a new one, and clearing afterwards would wipe it. The explicit nullptr is needed because a
  // moved-from std::function has an unspecified state.
  std::function<void()> grant = std::move(m_rewardGrant);
  m_rewardGrant = nullptr;
  if (grant) grant();
}

void AdsManager::SendAnalyticsReport(const std::string& text_1, const std::string& text_2,
                                     const std::string& eventName) {
  const std::string content(AnalyticsSdk::ParameterContent);
  Log::Info("analytics: " + eventName + " \"" + text_1 + "\" \"" + text_2 + "\"");
  AnalyticsSdk::Current().LogEvent(eventName, {{content, text_1}, {content, text_2}});
}

GameObject* AdsManager::BuildTemplate(GameObject* parent) {
  const std::string path = Assets::ConfigPath(kConfigFile);
  AdsConfig config;
  std::string error;
  if (!AdsConfig::LoadFile(path, config, error)) {
    // The loader's message starts with the path; AssetError adds it again.
    if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    throw AssetError(path, error);
  }
  // Created only after the settings have loaded, so a bad file throws before any object exists.
  GameObject* o = Engine::Current().CreateObject("AdsManager", parent);
  o->AddBehaviour<AdsManager>(config);
  // The controllers after the manager: RewardAdScript already reads
  // AdsManager::Instance at its creation. Analytics starts here, early in the launch.
  o->AddBehaviour<InterstitialAdScript>();
  o->AddBehaviour<RewardAdScript>();
  o->AddBehaviour<RewardedInterstitial>();
  o->AddBehaviour<AppOpenAdScript>();
  o->AddBehaviour<BannerAd>();
  o->AddBehaviour<FireBaseInit>();
  return o;
}

// The last close time is not written, so the dump alone can't tell how much of the gap is left.
void AdsManager::DumpFields(nlohmann::json& out) const {
  out["adShowing"] = adShowing;
  out["ReturnFromAd"] = ReturnFromAd;
  out["firsttimeappOpen"] = firsttimeappOpen;
  out["test_Ads"] = test_Ads;
  out["minFullScreenGapSeconds"] = minFullScreenGapSeconds;
}
