#pragma once
// The screens around the board on a test engine: a recording analytics SDK
// and link opener, an ad manager whose interstitial controller only counts
// requests, and small helpers to load scenes and tap UI objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/ads/AdsManager.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/link/LinkOpener.h"
#include "support/TestEngine.h"

struct RecordedEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class RecordingAnalytics : public AnalyticsSdk {
 public:
  std::vector<RecordedEvent> events;
  void CheckAndFixDependenciesAsync(DependencyContinuation c) override { c(DependencyStatus::Available); }
  const AnalyticsApp& DefaultInstance() override { return m_app; }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionTimeoutDuration(int, int, int) override {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
    events.push_back({name, p});
  }
  // The first parameter's value of every event, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.parameters.empty() ? "" : e.parameters[0].value);
    return out;
  }

 private:
  AnalyticsApp m_app{"test"};
};

class RecordingLinks : public LinkOpener {
 public:
  std::vector<std::string> opened;
  bool OpenLink(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// Stands in for the interstitial controller on the manager's object.
struct CountingInterstitial : Behaviour, AdsManager::InterstitialController {
  int* requests;
  std::vector<int>* levelAtRequest;
  explicit CountingInterstitial(int* r, std::vector<int>* at) : requests(r), levelAtRequest(at) {}
  void ShowinterstitialAd() override;
};

class ScreenFixture : public ::testing::Test {
 protected:
  TestEngine t;
  RecordingAnalytics analytics;
  RecordingLinks links;
  int interstitials = 0;
  std::vector<int> levelAtInterstitial;  // Intent::level_id when each was asked for
  AdsManager* ads = nullptr;

  ScreenFixture() {
    AnalyticsSdk::SetCurrent(&analytics);
    LinkOpener::SetCurrent(&links);
    GameObject* manager = t->CreateObject("AdsManager");
    ads = manager->AddBehaviour<AdsManager>();
    manager->AddBehaviour<CountingInterstitial>(&interstitials, &levelAtInterstitial);
  }
  ~ScreenFixture() override {
    t.engine.reset();
    AnalyticsSdk::SetCurrent(nullptr);
    LinkOpener::SetCurrent(nullptr);
  }

  // Loads `scene` and runs its first frame (every Start).
  void Load(const std::string& scene) {
    t->LoadScene(scene);
    t.Frames(2);
  }
  void Seconds(float s) { t.Frames(static_cast<int>(s * 60.f + 0.5f)); }
  // Runs frames until `scene` is on screen; false after `maxFrames`.
  bool FramesUntil(const std::string& scene, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (t->ActiveSceneName() == scene) return true;
      t.Frames(1);
    }
    return t->ActiveSceneName() == scene;
  }
  static Vec2 ScreenPoint(const GameObject* o) { return Engine::CanvasToScreen(o->Position()); }
  void Tap(Vec2 p) {
    t.Press(p);
    t.Frames(1);
    t.Release(p);
    t.Frames(1);
  }
  void TapObject(const std::string& path) {
    GameObject* o = t->Find(path);
    ASSERT_NE(o, nullptr) << path;
    Tap(ScreenPoint(o));
  }
  void Back() {
    t->QueueInput({InputEvent::Type::Back, {}});
    t.Frames(1);
  }
};

#include "game/levels/Intent.h"

inline void CountingInterstitial::ShowinterstitialAd() {
  ++*requests;
  levelAtRequest->push_back(Intent::level_id);
}
