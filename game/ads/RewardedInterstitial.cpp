/*
 * Loads a single rewarded interstitial, keeps it and shows it on request. The ad object arrives
 * from the SDK through adLoadCallback, so its handlers can be attached only there, not before the
 * load as in the slot controllers. Earning the reward starts the next load, and the stored ad is
 * replaced when that load succeeds.
 */
#include "game/ads/RewardedInterstitial.h"

#include "engine/Log.h"
#include "platform/ads/AdSdk.h"

RewardedInterstitial* RewardedInterstitial::Instance = nullptr;

void RewardedInterstitial::Start() {
  addManager = AdsManager::Instance;
  Instance = this;
  // Instance and addManager are set even with the switch off; only the request depends on it.
  if (addManager && addManager->rewardedInterstitialVideoAd) BeforeRewardedInterVideoIdRequest();
}

void RewardedInterstitial::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RewardedInterstitial::BeforeRewardedInterVideoIdRequest() {
  if (!addManager) return;
  if (addManager->test_Ads) {
    adUnitId = addManager->rewardedinterstitialVideoId;
  } else if (!addManager->rewardedInterstitialAdIDS.empty()) {
    // There is one ad and no priority slots, so only the first live unit is used.
    adUnitId = addManager->rewardedInterstitialAdIDS[0];
  } else {
    return;  // the configuration holds no live unit
  }
  RequestRewardedInterstitialAd();
}

void RewardedInterstitial::RequestRewardedInterstitialAd() {
  AdSdk::Current().LoadRewardedInterstitialAd(
      adUnitId, AdRequest::Empty(),
      m_guard.Guard([this](const std::shared_ptr<RewardedInterstitialAd>& ad, const std::optional<AdError>& error) {
        adLoadCallback(ad, error);
      }));
}

void RewardedInterstitial::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad,
                                          const std::optional<AdError>& error) {
  // A failed load lowers the flag but leaves an ad stored earlier in place, so Adloaded tells how
  // the last load ended, not whether an ad is stored.
  if (error || !ad) {
    Adloaded = false;
    return;
  }
  rewardedInterstitialAd = std::move(ad);
  Adloaded = true;
  // The parameter is empty after the move, so the handlers are attached through the stored
  // pointer.
  RewardedInterstitialAd& stored = *rewardedInterstitialAd;
  stored.OnAdFailedToPresentFullScreenContent.Subscribe(
      m_guard.Guard([this](const AdError& e) { HandleAdFailedToPresent(e); }));
  stored.OnAdDidPresentFullScreenContent.Subscribe(m_guard.Guard([this] { HandleAdDidPresent(); }));
  stored.OnAdDidDismissFullScreenContent.Subscribe(m_guard.Guard([this] { HandleAdDidDismiss(); }));
  stored.OnPaidEvent.Subscribe(m_guard.Guard([this](const AdValue& value) { HandlePaidEvent(value); }));
}

void RewardedInterstitial::ShowRewardedInterstitialAd() {
  // Nothing is stored until the first load succeeds, and asking before that has no effect.
  if (!rewardedInterstitialAd) return;
  rewardedInterstitialAd->Show(m_guard.Guard([this](const Reward& reward) { userEarnedRewardCallback(reward); }));
}

// The reward's type and amount are not used. The request leaves the stored pointer alone until the
// new ad arrives, so the ad being shown is not dropped at this point.
void RewardedInterstitial::userEarnedRewardCallback(const Reward&) { BeforeRewardedInterVideoIdRequest(); }

void RewardedInterstitial::HandleAdFailedToPresent(const AdError&) {
  Log::Info("Rewarded interstitial ad has failed to present.");
}

void RewardedInterstitial::HandleAdDidPresent() { Log::Info("Rewarded interstitial ad has presented."); }

// Comes with or without a reward, so it only tells the manager that the screen is free again and
// requests nothing.
void RewardedInterstitial::HandleAdDidDismiss() {
  if (AdsManager::Instance) AdsManager::Instance->FullScreenAdClosed();
  Log::Info("Rewarded interstitial ad has dismissed presentation.");
}

void RewardedInterstitial::HandlePaidEvent(const AdValue&) {
  Log::Info("Rewarded interstitial ad has received a paid event.");
}
