#pragma once
// The one persistent ad manager: it holds the ad switches and unit ids (read
// from assets/config/ads.json into the "AdsManager" template), forwards show
// requests to the ad controllers on its own object, keeps the three flags
// that stop full-screen ads following each other and the time of the last
// full-screen ad's close (no interstitial or app-open ad shows within
// minFullScreenGapSeconds of it; rewarded ads are never held back), and
// sends the game's analytics events.
//
// Lifecycle: the loading screen makes it from its template when none is
// registered. Awake keeps its object across scene loads, registers the first
// manager as Instance and clears ReturnFromAd; Start initialises the ad SDK.
// A controller missing from the object drops its request with a log line.
// Main thread only; SendAnalyticsReport may run inside ad event handlers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "game/ads/AdsConfig.h"

class GameObject;

class AdsManager : public Behaviour, public AdsConfig {
 public:
  // What the controllers on the manager's object offer it; the manager finds
  // each by type on its own object.
  class InterstitialController {
   public:
    virtual ~InterstitialController() = default;
    virtual void ShowinterstitialAd() = 0;
  };
  class RewardedInterstitialController {
   public:
    virtual ~RewardedInterstitialController() = default;
    virtual void ShowRewardedInterstitialAd() = 0;
  };
  class RewardController {
   public:
    virtual ~RewardController() = default;
    virtual void UserChoseToWatchAd() = 0;
    // Whether a show now would show an ad.
    virtual bool HasLoadedAd() const { return false; }
  };

  static constexpr const char* kTemplate = "AdsManager";
  static constexpr const char* kConfigFile = "ads.json";

  static AdsManager* Instance;

  bool adShowing = false;
  bool ReturnFromAd = false;
  bool firsttimeappOpen = false;

  explicit AdsManager(const AdsConfig& config = {}) : AdsConfig(config) {}

  void Showinterstitial();
  void ShowRewardedinterstitial();
  void ShowRewardAD(int adtype);
  // A rewarded ad whose earned reward runs `grant` once the ad has closed, when one is loaded; false
  // when none is (nothing shows and `grant` is dropped: the caller decides).
  // A later request's grant replaces one not yet earned.
  bool ShowRewardAD(int adtype, std::function<void()> grant);
  void ShowappOpenAD() {}
  // What an earned reward grants: the grant of the request that showed the
  // ad, run once (a hint on the board); nothing without one.
  void RewardAfterWatchingAd();
  // Whether ShowRewardAD would show an ad now.
  bool RewardAdLoaded() const;
  bool HasRewardGrant() const { return static_cast<bool>(m_rewardGrant); }
  // A full-screen ad of any kind closed: the gap before the next
  // interstitial or app-open ad starts now, on the game's clock.
  void FullScreenAdClosed();
  // Seconds of that gap still to run now; 0 when there is none.
  double FullScreenGapLeft() const;
  // Whether the gap holds back a `kind` ad ("interstitial", "app-open") now;
  // logs the skip, with the scene and the seconds left, when it does.
  bool HeldByGap(const std::string& kind) const;

  // The ad type a hint asks for.
  static constexpr int32_t kRewardHint = 1;
  int32_t RewardAdType() const { return rewardAdType; }

  // One analytics event `eventName` with two parameters, both under the
  // analytics SDK's content parameter name: text_1 first, then text_2.
  static void SendAnalyticsReport(const std::string& text_1, const std::string& text_2,
                                  const std::string& eventName);

  // The "AdsManager" template: the manager with the configuration of
  // assets/config/ads.json. A bad file or field stops the run with an
  // AssetError naming both.
  static GameObject* BuildTemplate(GameObject* parent);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  int32_t rewardAdType = 0;
  std::function<void()> m_rewardGrant;
  std::optional<double> m_lastFullScreenClose;
};
