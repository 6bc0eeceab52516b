#pragma once
// The home screen's controller: play, the music and effects switches (the
// toggles "MusicToggle" and "FXToggle") and the store page.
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
  void OnClickInvite() {}
  void OnClickQuenzel();
};
