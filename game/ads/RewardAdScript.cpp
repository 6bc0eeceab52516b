/*
 * Carries a rewarded ad from request to grant. Awake requests the slots, UserChoseToWatchAd shows
 * the best loaded ad, and the SDK then reports the reward and the closing as separate events.
 * m_earned carries the reward from the first to the second, where it is granted and the slots are
 * refilled. adUnitId hands the unit from BeforeRewardedVideoIdRequest2 to RequestRewardAd2, so a
 * direct call of the latter uses whichever unit was chosen last.
 */
#include "game/ads/RewardAdScript.h"

#include <sstream>

#include "engine/Log.h"
#include "game/ads/PrioritySlots.h"
#include "platform/ads/AdSdk.h"

RewardAdScript* RewardAdScript::Instance = nullptr;

namespace {
// The shortest text that reads back as the same double: 1, 2.5, 0.1.
std::string AmountText(double amount) {
  std::ostringstream out;
  // The stream's default of 6 digits would print 1234567 as 1.23457e+06; with 15 it stays 1234567,
  // while 0.1 still prints as 0.1.
  out.precision(15);
  out << amount;
  return out.str();
}
}  // namespace

using PrioritySlots::IsLoaded;

void RewardAdScript::Awake() {
  addManager = AdsManager::Instance;
  Instance = this;
  if (addManager && addManager->rewardVideoAd)
    for (int slot = 0; slot < kSlots; ++slot) BeforeRewardedVideoIdRequest2(slot);
}

void RewardAdScript::OnDestroy() {
  // A newer controller may have taken Instance already, and its pointer must survive this one's
  // end.
  if (Instance == this) Instance = nullptr;
}

const std::shared_ptr<RewardedAd>& RewardAdScript::Slot(int adType) const {
  static const std::shared_ptr<RewardedAd> kNone;
  const auto* slot = PrioritySlots::Select(adType, rewardedAdHigh, rewardedAdMed, rewardedAdLow);
  return slot ? *slot : kNone;
}

void RewardAdScript::BeforeRewardedVideoIdRequest2(int adType) {
  if (!addManager) return;
  const std::string* unit =
      PrioritySlots::Unit(addManager->test_Ads, addManager->rewardedVideoId, addManager->rewardedVideoAdIDS, adType);
  if (!unit) return;  // the configuration holds no unit for this slot
  adUnitId = *unit;
  RequestRewardAd2(adType);
}

void RewardAdScript::RequestRewardAd2(int adType) {
  std::shared_ptr<RewardedAd>* slot = PrioritySlots::Select(adType, rewardedAdHigh, rewardedAdMed, rewardedAdLow);
  if (!slot) return;
  *slot = AdSdk::Current().CreateRewardedAd(adUnitId);
  RewardedAd& ad = **slot;
  // As with the interstitials, every handler is in place before Load starts.
  ad.OnAdLoaded.Subscribe(m_guard.Guard([this] { HandleRewardedAdLoaded(); }));
  ad.OnUserEarnedReward.Subscribe(m_guard.Guard([this](const Reward& reward) { HandleUserEarnedReward(reward); }));
  ad.OnAdFailedToLoad.Subscribe(m_guard.Guard([this](const AdError& error) { HandleRewardedAdFailedToLoad(error); }));
  ad.OnAdClosed.Subscribe(m_guard.Guard([this] { HandleRewardedAdClosed(); }));
  ad.Load(AdRequest::Empty());
}

void RewardAdScript::UserChoseToWatchAd() {
  // Does nothing when no slot is loaded; HasLoadedAd makes the same search, so it tells beforehand
  // whether an ad would be shown.
  if (const auto* ad = PrioritySlots::FirstLoaded(rewardedAdHigh, rewardedAdMed, rewardedAdLow)) (*ad)->Show();
}

bool RewardAdScript::HasLoadedAd() const {
  return PrioritySlots::FirstLoaded(rewardedAdHigh, rewardedAdMed, rewardedAdLow) != nullptr;
}

void RewardAdScript::MakeRequests() {
  for (int slot = 0; slot < kSlots; ++slot)
    if (!IsLoaded(Slot(slot))) BeforeRewardedVideoIdRequest2(slot);
}

// A load in any slot sets the flag; only the closed handler clears it, once none of the three is
// loaded.
void RewardAdScript::HandleRewardedAdLoaded() { rewardAdLoaded = true; }

// Retried by the next MakeRequests or test-mode close.
void RewardAdScript::HandleRewardedAdFailedToLoad(const AdError&) {}

void RewardAdScript::HandleUserEarnedReward(const Reward& reward) {
  Log::Info("HandleRewardedAdRewarded event received for " + AmountText(reward.amount) + " " + reward.type);
  // Set in both modes, whereas the closed handler sets it only in live mode.
  if (AdsManager::Instance) AdsManager::Instance->ReturnFromAd = true;
  m_earned = true;  // granted once the ad is off the screen
}

void RewardAdScript::HandleRewardedAdClosed() {
  if (AdsManager::Instance) AdsManager::Instance->FullScreenAdClosed();
  if (m_earned && AdsManager::Instance) {
    // Cleared before the grant, so one earned reward is granted once.
    m_earned = false;
    AdsManager::Instance->RewardAfterWatchingAd();
  }
  // Judged before the requests below put new ad objects in the slots.
  if (!IsLoaded(rewardedAdHigh) && !IsLoaded(rewardedAdMed) && !IsLoaded(rewardedAdLow)) rewardAdLoaded = false;
  if (addManager && addManager->test_Ads) {
    for (int slot = 0; slot < kSlots; ++slot) BeforeRewardedVideoIdRequest2(slot);
    return;
  }
  MakeRequests();
  if (AdsManager::Instance) AdsManager::Instance->ReturnFromAd = true;
}
