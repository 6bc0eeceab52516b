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
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

class GameObject;
class Image;

class LoadingScreen : public Behaviour {
 public:
  static LoadingScreen* instance;

  std::string adsManager = "AdsManager";  // the ad manager's template
  float progressValue = 0;

  LoadingScreen(GameObject* loadingBarHolder, Image* loadingBarProgress)
      : LoadingBarHolder(loadingBarHolder), loadingBarProgress(loadingBarProgress) {}

  // Shows the bar, empties it and loads `sceneName` directly.
  void LoadingScene(const std::string& sceneName);
  bool barFilled() const { return barfilled; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool NeedsFrames() const override { return !barfilled; }

 private:
  void MakeInstance();
  void ShowLoadingScreen();
  Routine loadingLevel();

  GameObject* LoadingBarHolder;
  Image* loadingBarProgress;
  float progressMultiplier1 = 0.03f;
  float progressMultiplier2 = 0.03f;
  bool barfilled = false;
};
