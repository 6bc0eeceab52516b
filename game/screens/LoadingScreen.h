#pragma once
// The loading screen of the start-up scene: it makes the persistent ad
// manager, fills its bar by 0.0009 a frame (1112 frames from empty) and then
// opens the home screen. Setting progressValue to 1 from outside (the
// launch-time app-open ad, through AppOpenAdScript::onLaunchAdShown while this
// screen is up) ends the wait at the next frame's check.
//
// Lifecycle: Awake makes the ad manager from its template when none is
// registered, then becomes `instance` (a second live loading screen destroys
// its own object). Update fills the bar; once full it hides the bar and starts
// loadingLevel, which loads "Home" on the next frame. `instance` is cleared
// when the screen goes, so nobody writes to a screen that is gone.
//
// The dump shows the bar's value ("progress", 0 to 1), so a page or a script
// can follow the wait as it fills.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"

class GameObject;

class LoadingScreen : public Behaviour {
 public:
  static LoadingScreen* instance;

  std::string adsManager = "AdsManager";  // the ad manager's template
  float progressValue = 0;

  LoadingScreen(GameObject* holder, Image* progress) : LoadingBarHolder(holder), loadingBarProgress(progress) {}

  // Shows the bar, empties it and loads `sceneName` directly.
  void LoadingScene(const std::string& sceneName);
  bool barFilled() const { return barfilled; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool NeedsFrames() const override { return !barfilled; }
  void DumpFields(nlohmann::json& out) const override;

 private:
  void MakeInstance();
  void ShowLoadingScreen();
  Routine loadingLevel();

  ObjectRef LoadingBarHolder;
  Handle<Image> loadingBarProgress;
  float progressMultiplier1 = 0.03f;
  float progressMultiplier2 = 0.03f;
  bool barfilled = false;
};
