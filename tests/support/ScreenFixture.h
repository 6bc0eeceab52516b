#pragma once
// The screens around the board on a test engine: a recording analytics SDK
// and link opener (support/RecordingPlatform.h), an ad manager whose
// interstitial controller only counts requests, and small helpers to load
// scenes and tap UI objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/ads/AdsManager.h"
#include "support/GameTestEngine.h"
#include "support/RecordingPlatform.h"

// Stands in for the interstitial controller on the manager's object.
struct CountingInterstitial : Behaviour, AdsManager::InterstitialController {
  int* requests;
  std::vector<int>* levelAtRequest;
  explicit CountingInterstitial(int* r, std::vector<int>* at) : requests(r), levelAtRequest(at) {}
  void ShowinterstitialAd() override;
};

class ScreenFixture : public ::testing::Test {
 protected:
  GameTestEngine t;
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
