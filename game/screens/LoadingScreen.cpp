/*
 * Runs the start-up wait as a value that Update raises each frame until it reaches 1, then loads
 * the home screen through a routine. The ad callback shares that value: it only writes 1, and the
 * next Update does the rest.
 */
#include "game/screens/LoadingScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdScript.h"
#include "game/screens/CameraScene.h"

LoadingScreen* LoadingScreen::instance = nullptr;

void LoadingScreen::Awake() {
  Engine& e = Engine::Current();
  if (!AdsManager::Instance) e.Instantiate(adsManager, {0, 0, 0});
  MakeInstance();
}

void LoadingScreen::MakeInstance() {
  if (instance && instance != this) {
    Engine::Current().Destroy(&gameObject());
    // Returning here leaves the first screen's callback in place.
    return;
  }
  instance = this;
  // The launch-time app-open ad completes the bar, so Home follows it.
  AppOpenAdScript::onLaunchAdShown = [] {
    if (instance) instance->progressValue = 1;
  };
}

void LoadingScreen::OnDestroy() {
  // A duplicate being destroyed must not clear the registration of the screen that is still live.
  if (instance != this) return;
  instance = nullptr;
  AppOpenAdScript::onLaunchAdShown = nullptr;
}

void LoadingScreen::Update() { ShowLoadingScreen(); }

// Once the bar has filled the value is set past 1 (1.1): shown as full.
void LoadingScreen::DumpFields(nlohmann::json& out) const { out["progress"] = std::min(progressValue, 1.f); }

void LoadingScreen::ShowLoadingScreen() {
  if (progressValue < 1) {
    progressValue += progressMultiplier1 * progressMultiplier2;
    if (loadingBarProgress) loadingBarProgress->fillAmount = progressValue;
    Engine::Current().MarkDirty();
  }
  if (progressValue >= 1 && !barfilled) {
    Engine::Current().StartRoutine(&gameObject(), loadingLevel());
    // Keeps later frames from starting a second routine, even after LoadingScene sets the value
    // back to 0.
    barfilled = true;
    progressValue = 1.1f;
    if (loadingBarProgress) loadingBarProgress->fillAmount = 0;
    if (LoadingBarHolder) LoadingBarHolder->SetActive(false);
  }
}

Routine LoadingScreen::loadingLevel() {
  // Yields once, so the scene is not loaded from inside this object's own Update.
  co_await WaitForSeconds(0);
  LoadingScene(SceneName::Home);
}

void LoadingScreen::LoadingScene(const std::string& sceneName) {
  if (LoadingBarHolder) LoadingBarHolder->SetActive(true);
  progressValue = 0;
  Engine::Current().LoadScene(sceneName);
}
