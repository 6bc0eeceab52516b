/*
 * Connects the home screen's controls to the music, sharing, link and scene services, keeping no
 * state of its own. The switches are looked up by name at each use, so a call made while they are
 * absent does nothing.
 */
#include "game/screens/HomeScene.h"

#include "engine/Engine.h"
#include "engine/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/screens/CameraScene.h"
#include "game/audio/MusicManager.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/Toast.h"
#include "platform/link/LinkOpener.h"
#include "platform/share/ShareSheet.h"

namespace {
// The home screen's own switches, not the settings panel's of the same name.
Toggle* FindToggle(const char* name) {
  GameObject* o = Engine::Current().Find(std::string("Switches/") + name);
  return o ? o->GetBehaviour<Toggle>() : nullptr;
}
}  // namespace

void HomeScene::Start() { ShowSwitches(); }

void HomeScene::ShowSwitches() {
  // The manager stores "muted" while the switch shows "on", hence the negation: muted music gives
  // a switch that is off.
  if (Toggle* music = FindToggle("MusicToggle")) music->SetIsOnWithoutNotify(!MusicManager::IsMusicMuted());
  if (Toggle* fx = FindToggle("FXToggle")) fx->SetIsOnWithoutNotify(!MusicManager::IsFXMuted());
}

void HomeScene::OnClickSettings() { SettingsPanel::Open(); }

void HomeScene::OnClickPlay() {
  if (AdsManager::Instance) AdsManager::Instance->Showinterstitial();
  CameraScene::ChangeScene(SceneName::WorldSelection);
}

void HomeScene::OnClickToggleMusic() {
  // Passes on the state the switch now has instead of flipping the stored one, so the two cannot
  // drift apart.
  if (Toggle* music = FindToggle("MusicToggle")) MusicManager::toggleMusic(music->isOn());
}

void HomeScene::OnClickToggleFX() {
  if (Toggle* fx = FindToggle("FXToggle")) MusicManager::toggleFX(fx->isOn());
}

void HomeScene::OnClickInvite() {
  ShareSheet& sheet = ShareSheet::Current();
  // Failure is tested first, so "Invitation copied" appears only after a successful share; a share
  // that does not use the clipboard shows no toast.
  if (!sheet.ShareText(ScreensConfig::Current().invite))
    Toast::Show("Could not share the invitation");
  else if (sheet.CopiesTextToClipboard())
    Toast::Show("Invitation copied");
}

void HomeScene::OnClickQuenzel() {
  Toast::Show(LinkOpener::Current().Open(ScreensConfig::Current().storePage).message);
}
