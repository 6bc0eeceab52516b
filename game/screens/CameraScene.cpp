/*
 * Runs a screen's entrance and exit as tweens on the camera and its marked panels, or as one
 * full-screen fade under reduced motion, and turns back presses into scene changes. A press goes
 * from Update through any open dialog to GoBackScene, which picks the target and hands it to
 * ChangeScene. ChangeScene raises the shield first, then starts the motion; the load is the camera
 * tween's completion callback, so it waits for the motion to end. The next scene's Start then
 * plays the entrance.
 */
#include "game/screens/CameraScene.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/screens/Dialog.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/TweenComer.h"

namespace {
constexpr int kShieldOrder = 1000;  // over every canvas of a scene
// One below the shield, so 999: the fade cover lies over canvases of lower order while the shield
// stays on top of it.
constexpr int kFadeOrder = kShieldOrder - 1;

std::string CameraKey(const GameObject& camera) { return "CameraMove" + std::to_string(camera.GetInstanceID()); }
std::string PanelKey(const TweenComer& marker) { return "come" + std::to_string(marker.GetInstanceID()); }

void MoveCamera(GameObject* camera, float from, float to, float seconds, std::function<void()> done = {}) {
  auto place = [camera](float y) {
    Vec3 p = camera->LocalPosition();
    camera->SetLocalPosition({0, y, p.z});
  };
  // Puts the camera at its start at once, so it isn't left at its old height until the tween's
  // first step.
  place(from);
  Engine::Current().Tweens().Start(camera, CameraKey(*camera), from, to, seconds, Ease::CubicInOut,
                                   [place](float v, float) { place(v); }, std::move(done));
}

// Slides a marked panel along x (horizontal) or y by `offset`, from `fromOffset`.
void SlidePanel(TweenComer* marker, bool horizontal, float fromOffset, float toOffset) {
  GameObject* panel = &marker->gameObject();
  Vec3 p = panel->LocalPosition();
  // The panel's present place counts as its base, so offsets are relative: a panel resting at x
  // 100 enters from 820 to 100 and leaves from 100 to -620. One caught at 400 during its entrance
  // leaves from there to -320.
  float base = horizontal ? p.x : p.y;
  auto place = [panel, horizontal](float v) {
    Vec3 q = panel->LocalPosition();
    panel->SetLocalPosition(horizontal ? Vec3{v, q.y, q.z} : Vec3{q.x, v, q.z});
  };
  place(base + fromOffset);
  Engine::Current().Tweens().Start(panel, PanelKey(*marker), base + fromOffset, base + toOffset,
                                   CameraScene::kSlideSeconds, Ease::SineInOut,
                                   [place](float v, float) { place(v); });
}
// Reduced motion: the sky's colour over the whole screen, from where it
// stands (opaque for a scene that has just started, clear for one that has
// none) to `to`, under the camera's key, so a change replaces a running fade
// as it would a slide. The cover never takes a press (the shield does that).
void Fade(GameObject* camera, float to, std::function<void()> done = {}) {
  Engine& e = Engine::Current();
  GameObject* cover = e.Find("SceneFade");
  float from = to > 0 ? 0.f : 1.f;
  if (cover) {
    from = cover->GetBehaviour<Image>()->color.a;
  } else {
    cover = e.CreateObject("SceneFade");
    cover->AddBehaviour<Canvas>()->sortingOrder = kFadeOrder;
    Color sky = ScreensConfig::Current().sky;
    cover->AddBehaviour<Image>("", Vec2{Engine::kCanvasWidth, Engine::kCanvasHeight}, sky)->raycastTarget = false;
  }
  Handle<Image> image = cover->GetBehaviour<Image>();
  auto show = [image](float alpha) {
    // The tween belongs to the camera but the image to the cover, which may be destroyed first;
    // the handle is tested at each step for that.
    if (!image) return;
    image->color.a = alpha;
    Engine::Current().MarkDirty();
  };
  show(from);
  e.Tweens().Start(camera, CameraKey(*camera), from, to, CameraScene::kFadeSeconds, Ease::SineInOut,
                   [show](float v, float) { show(v); }, std::move(done));
}
}  // namespace

void CameraScene::Start() {
  Engine& e = Engine::Current();
  if (Motion::Reduced()) {
    // The cover goes only when the fade-in completes. If a scene change replaces this fade at
    // alpha 0.4, the cover remains and the fade-out carries on from 0.4 to 1.
    Fade(&gameObject(), 0, [] {
      Engine& engine = Engine::Current();
      if (GameObject* cover = engine.Find("SceneFade")) engine.Destroy(cover);
    });
    return;
  }
  MoveCamera(&gameObject(), kCameraSlide, 0, kEnterCameraSeconds);
  for (auto* m : e.FindObjectsOfType<TweenRightComer>()) SlidePanel(m, true, kPanelSlide, 0);
  for (auto* m : e.FindObjectsOfType<TweenUpComer>()) SlidePanel(m, false, kPanelSlide, 0);
  for (auto* m : e.FindObjectsOfType<TweenDownComer>()) SlidePanel(m, false, -kPanelSlide, 0);
}

void CameraScene::Update() {
  if (!Engine::Current().BackPressedThisFrame()) return;
  if (Dialog::CloseTopmost()) return;  // back closes what is open first
  GoBackScene();
}

void CameraScene::ChangeScene(const std::string& sceneName) {
  Engine& e = Engine::Current();
  auto* scene = e.FindObjectOfType<CameraScene>();
  if (!scene) {
    Log::Warn("scene change to \"" + sceneName + "\" without a CameraScene: loading it at once");
    e.LoadScene(sceneName);
    return;
  }
  scene->m_leaving = true;
  scene->RaiseShield();
  if (Motion::Reduced()) {
    // The name is captured by value: the callback runs after ChangeScene has returned, when the
    // caller's string may be gone.
    Fade(&scene->gameObject(), 1, [sceneName] { Engine::Current().LoadScene(sceneName); });
    return;
  }
  MoveCamera(&scene->gameObject(), 0, -kCameraSlide, kSlideSeconds,
             [sceneName] { Engine::Current().LoadScene(sceneName); });
  // Right comers cross the screen, in from +720 and out to -720; up and down comers go back out on
  // the side they came from.
  for (auto* m : e.FindObjectsOfType<TweenRightComer>()) SlidePanel(m, true, 0, -kPanelSlide);
  for (auto* m : e.FindObjectsOfType<TweenUpComer>()) SlidePanel(m, false, 0, kPanelSlide);
  for (auto* m : e.FindObjectsOfType<TweenDownComer>()) SlidePanel(m, false, 0, -kPanelSlide);
}

void CameraScene::GoBackScene() {
  Engine& e = Engine::Current();
  // The ad is asked for before the scene change starts, and only on the way out of the game.
  if (e.ActiveSceneName() == SceneName::Game) {
    if (AdsManager::Instance)
      AdsManager::Instance->Showinterstitial();
    else
      Log::Warn("back from the game: no ad manager to ask for an interstitial");
  }
  const std::string& scene = e.ActiveSceneName();
  if (scene == SceneName::Home) {
    if (backFromHome) {
      backFromHome();
      return;
    }
    Log::Info("back on the home screen: quitting");
    e.Quit(0);
  } else if (scene == SceneName::Game) {
    ChangeScene(SceneName::LevelSelection);
  } else if (scene == SceneName::LevelSelection) {
    ChangeScene(SceneName::WorldSelection);
  } else {
    // World selection lands here, as does any screen not named above.
    ChangeScene(SceneName::Home);
  }
}

bool CameraScene::BackLeavesGame() {
  Engine& e = Engine::Current();
  if (const AdOverlay* overlay = e.FindObjectOfType<AdOverlay>(); overlay && overlay->TakesBack()) return false;
  if (!e.FindObjectsOfType<Dialog>().empty()) return false;
  // Without a CameraScene no Update here handles the key, so back counts as leaving.
  return e.ActiveSceneName() == SceneName::Home || !e.FindObjectOfType<CameraScene>();
}

void CameraScene::RaiseShield() {
  Engine& e = Engine::Current();
  // A second change during the first keeps the shield already up.
  if (e.Find("TransitionShield")) return;
  GameObject* shield = e.CreateObject("TransitionShield");
  shield->AddBehaviour<Canvas>()->sortingOrder = kShieldOrder;
  // Alpha 0 keeps the shield invisible; it is raycastTarget, not the colour, that makes it take
  // presses.
  auto* cover = shield->AddBehaviour<Image>("", Vec2{Engine::kCanvasWidth, Engine::kCanvasHeight}, Color{0, 0, 0, 0});
  cover->raycastTarget = true;
}
