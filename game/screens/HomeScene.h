#pragma once
// The home screen's controller: play, the music and effects switches (the
// toggles "MusicToggle" and "FXToggle"), the settings panel, the invitation
// to a friend and the store page.
//
// Lifecycle: Start shows the stored switch states on the toggles without
// acting on them; each switch then acts and is stored at once. The settings
// panel's music and sounds switches show here through ShowSwitches.
#include "engine/Behaviour.h"

class HomeScene : public Behaviour {
 public:
  void Start() override;

  // Shows the stored music and effects choices on the home screen's
  // switches, when the home screen is up; nothing is acted on.
  static void ShowSwitches();

  void OnClickPlay();
  void OnClickSettings();
  void OnClickToggleMusic();
  void OnClickToggleFX();
  // Shares the invitation text with the game's store link through the share
  // sheet; where that only copies it (a desktop), a toast says so.
  void OnClickInvite();
  // Opens the store page and says in a toast what came of it.
  void OnClickQuenzel();
};
