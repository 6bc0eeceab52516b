#pragma once
// The scene-change controller on the camera of every screen (but the loading
// screen): the slide-in when a scene starts, ChangeScene's slide-out and
// load, the back map, and the back key.
//
// Entrance (Start): the camera comes down from 12.8 to 0 in 1 s while every
// marked panel slides in over 0.5 s (TweenComer.h). ChangeScene: the camera
// goes from 0 to -12.8 and the panels out, both in 0.5 s, then the scene
// loads. The tweens are keyed per camera and per marker, so a second change
// during a slide replaces the first (which then never loads) and an exit
// replaces a running entrance where it stands.
//
// With reduced motion (engine/Motion.h) nothing slides: the scene fades in
// from the sky's colour and out to it, kFadeSeconds each, under the same
// camera key, so the loads and everything around them keep their order.
//
// While a change is under way a transparent shield over the whole screen
// takes every press, so a second tap can't act on a screen that is leaving
// (a continue tapped twice would skip a level). The back key still works.
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace SceneName {
inline constexpr const char* Loading = "LoadingScene";
inline constexpr const char* Home = "Home";
inline constexpr const char* WorldSelection = "WorldSelection";
inline constexpr const char* LevelSelection = "LevelSelection";
inline constexpr const char* Game = "Game";
}  // namespace SceneName

class CameraScene : public Behaviour {
 public:
  static constexpr float kCameraSlide = 12.8f;  // one view height, world units
  static constexpr float kPanelSlide = 720.f;   // canvas units
  static constexpr float kEnterCameraSeconds = 1.f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.3f;

  // Slides the current scene out and loads `sceneName`. Without a CameraScene
  // in the scene the load happens at once (and says so in the log).
  static void ChangeScene(const std::string& sceneName);
  // One step back by the back map; on the home screen the app quits, or
  // backFromHome runs where it is set.
  void GoBackScene();
  // What back on the home screen does where an app does not quit itself: in
  // the browser (app/HostServices.web.cpp) the page's own back leaves, and the
  // game goes on under it. Empty: back on the home screen quits.
  static inline std::function<void()> backFromHome;
  // Whether the back key, pressed now, would leave the game rather than act in
  // it: nothing covers the screen that takes it (an ad, a banner's page), no
  // dialog is open, and the screen is the home screen or one without a back
  // of its own (the loading screen). The browser's page asks before it turns
  // its back into the game's.
  static bool BackLeavesGame();
  void GoHome() { ChangeScene(SceneName::Home); }
  bool Leaving() const { return m_leaving; }

  void Start() override;
  void Update() override;

 private:
  void RaiseShield();
  bool m_leaving = false;
};
