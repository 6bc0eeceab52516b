/*
 * Forwards the on-screen back and home buttons to the scene's CameraScene; in a scene without one
 * a click does nothing.
 */
#include "game/screens/StandaloneButtons.h"

#include "engine/Engine.h"
#include "game/screens/CameraScene.h"

void StandaloneButtons::OnClickBackButton() {
  if (auto* scene = Engine::Current().FindObjectOfType<CameraScene>()) scene->GoBackScene();
}

void StandaloneButtons::OnClickHomeButton() {
  if (auto* scene = Engine::Current().FindObjectOfType<CameraScene>()) scene->GoHome();
}
