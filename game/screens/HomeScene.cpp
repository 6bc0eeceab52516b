#include "game/screens/HomeScene.h"

#include "engine/Engine.h"
#include "engine/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/screens/CameraScene.h"
#include "game/screens/MusicManager.h"
#include "game/screens/ScreensConfig.h"
#include "platform/link/LinkOpener.h"

namespace {
Toggle* FindToggle(const char* name) {
  GameObject* o = Engine::Current().Find(name);
  return o ? o->GetBehaviour<Toggle>() : nullptr;
}
}  // namespace

void HomeScene::Start() {
  if (Toggle* music = FindToggle("MusicToggle")) music->SetIsOnWithoutNotify(!MusicManager::IsMusicMuted());
  if (Toggle* fx = FindToggle("FXToggle")) fx->SetIsOnWithoutNotify(!MusicManager::IsFXMuted());
}

void HomeScene::OnClickPlay() {
  if (AdsManager::Instance) AdsManager::Instance->Showinterstitial();
  CameraScene::ChangeScene(SceneName::WorldSelection);
}

void HomeScene::OnClickToggleMusic() {
  if (Toggle* music = FindToggle("MusicToggle")) MusicManager::toggleMusic(music->isOn());
}

void HomeScene::OnClickToggleFX() {
  if (Toggle* fx = FindToggle("FXToggle")) MusicManager::toggleFX(fx->isOn());
}

void HomeScene::OnClickQuenzel() { LinkOpener::Current().OpenLink(ScreensConfig::Current().storePage); }
