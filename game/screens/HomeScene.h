#pragma once
// The home screen's controller: play, the music and effects switches (the
// toggles "MusicToggle" and "FXToggle"), the invitation to a friend and the
// store page.
//
// Lifecycle: Start shows the stored switch states on the toggles without
// acting on them; each switch then acts and is stored at once.
#include "engine/Behaviour.h"

class HomeScene : public Behaviour {
 public:
  void Start() override;

  void OnClickPlay();
  void OnClickToggleMusic();
  void OnClickToggleFX();
  // Shares the invitation text with the game's store link through the share
  // sheet; where that only copies it (a desktop), a toast says so.
  void OnClickInvite();
  void OnClickQuenzel();
};
