#pragma once
// Keeps up to three rewarded ads loaded, one per priority slot (0 high, 1
// medium, 2 low), and shows the best loaded one when the player chooses to
// watch (AdsManager::ShowRewardAD). A reward counts only for an ad watched to
// the end; it logs a line and marks the return from the ad (live mode) so no
// app-open ad follows on resume, and once the ad has closed it grants what the
// request asked for (AdsManager::RewardAfterWatchingAd: a hint), so the player
// sees what it earned happen.
//
// Lifecycle: a behaviour on the ad manager's object, added after the manager
// (its creation step reads AdsManager::Instance and already requests the
// slots). Handlers run on the main loop. Main thread only.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HandlerGuard.h"
#include "game/ads/PrioritySlots.h"
#include "platform/ads/RewardedAd.h"

class RewardAdScript : public Behaviour, public AdsManager::RewardController {
 public:
  static constexpr int kSlots = PrioritySlots::kCount;
  static RewardAdScript* Instance;

  Handle<AdsManager> addManager;
  std::shared_ptr<RewardedAd> rewardedAdHigh;
  std::shared_ptr<RewardedAd> rewardedAdMed;
  std::shared_ptr<RewardedAd> rewardedAdLow;
  bool rewardAdLoaded = false;
  std::string adUnitId;

  void Awake() override;
  void OnDestroy() override;

  void UserChoseToWatchAd() override;
  bool HasLoadedAd() const override;
  void BeforeRewardedVideoIdRequest2(int adType);
  void RequestRewardAd2(int adType);

  // The ad object of slot 0, 1 or 2 (none before its first request).
  const std::shared_ptr<RewardedAd>& Slot(int adType) const;

 private:
  void MakeRequests();
  void HandleRewardedAdLoaded();
  void HandleUserEarnedReward(const Reward& reward);
  void HandleRewardedAdFailedToLoad(const AdError& error);
  void HandleRewardedAdClosed();

  HandlerGuard m_guard;
  bool m_earned = false;  // the ad on screen has earned its reward
};
