#pragma once
// A headless engine with the simulated ad network wired as the game wires it
// (events posted to the main loop, ticked every frame), in-memory analytics,
// a captured log, and an ad manager object built from the game's ads.json
// with the switches a test chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "game/ads/AdsManager.h"
#include "platform/PlatformTestSupport.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/JsonlAnalytics.h"
#include "support/TestEngine.h"

// Loads that succeed after half a second, a close button that works after
// one second, a reward after two; nothing closes by itself.
inline AdNetworkConfig QuickNetwork(double fill = 1.0) {
  AdNetworkConfig config;
  config.fill = fill;
  config.latency = 0.5;
  config.latencyJitter = 0.0;
  config.closeDelay = 1.0;
  config.watchTime = 2.0;
  config.autoClose = AdNetworkConfig::AutoClose::Off;
  return config;
}

inline AdsConfig GameAdsConfig() {
  AdsConfig config;
  std::string error;
  EXPECT_TRUE(AdsConfig::LoadFile(std::string(AQ_ASSETS_DIR) + "/config/ads.json", config, error)) << error;
  return config;
}

// Every switch off, and no gap between full-screen ads: a test turns on
// what it exercises.
inline AdsConfig SwitchesOff(bool testMode) {
  AdsConfig config = GameAdsConfig();
  config.test_Ads = testMode;
  config.bannerAd = config.adaptiveBannerAd = config.smartBannerAd = config.bannerTop = false;
  config.interstitialAd = config.interstitialVideoAd = config.appOpenAd = false;
  config.rewardedInterstitialVideoAd = config.rewardVideoAd = false;
  config.minFullScreenGapSeconds = 0;
  return config;
}

class AdsWorld {
 public:
  // `failing` serves the same units but fills nothing: a test makes a request
  // fail by making it while that network is the current one.
  explicit AdsWorld(AdNetworkConfig config = QuickNetwork())
      : test(),
        network(config, [this](std::function<void()> fn) { test->Post(std::move(fn)); }),
        failing(QuickNetwork(0.0), [this](std::function<void()> fn) { test->Post(std::move(fn)); }),
        analytics("") {
    Log::SetQuiet(true);
    test->AddFrameHook([this](double now) {
      network.Tick(now);
      failing.Tick(now);
    });
    for (const char* name : {"LoadingScene", "Home", "Game"}) test->Scenes().Add(name, [] {});
    AdSdk::SetCurrent(&network);
    AnalyticsSdk::SetCurrent(&analytics);
  }
  ~AdsWorld() {
    test.engine.reset();
    AdSdk::SetCurrent(nullptr);
    AnalyticsSdk::SetCurrent(nullptr);
  }

  // The ad manager's object with `config`; controllers are added by the test.
  GameObject* Manager(const AdsConfig& config) {
    managerObject = test->CreateObject("AdsManager");
    manager = managerObject->AddBehaviour<AdsManager>(config);
    return managerObject;
  }

  void UseFailing() { AdSdk::SetCurrent(&failing); }
  void UseFilling() { AdSdk::SetCurrent(&network); }

  void Frames(int n) { test.Frames(n); }
  void Seconds(double s) { test.Frames(static_cast<int>(s * 60.0 + 0.5)); }
  void LoadScene(const std::string& name) {
    test->LoadScene(name);
    test.Frames(1);
  }
  bool ListenerOn() { return test.backend.Audio().ListenerEnabled(); }
  std::optional<AdPresentation> Shown() const { return network.Presentation(); }

  int Logged(const std::string& text) const { return log.Count(text); }
  std::vector<std::string> LogLines() const { return log.Lines(); }
  // Lines holding any of `texts`, in log order, with the frame prefix cut.
  std::vector<std::string> LinesWith(const std::vector<std::string>& texts) const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines()) {
      for (const std::string& text : texts) {
        if (line.find(text) == std::string::npos) continue;
        size_t end = line.find("] ");
        out.push_back(end == std::string::npos ? line : line.substr(end + 2));
        break;
      }
    }
    return out;
  }

  LogCapture log;
  TestEngine test;
  SimulatedAdNetwork network;
  SimulatedAdNetwork failing;
  JsonlAnalytics analytics;
  GameObject* managerObject = nullptr;
  AdsManager* manager = nullptr;
};
