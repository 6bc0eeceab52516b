#pragma once
// Sits on the level-complete panel's dimming overlay and forgets it in
// GameOverPanel::blackOverlay when the overlay goes (continue or a scene
// load), so the next panel makes a new one rather than reusing a dead one.
#include "engine/Behaviour.h"

class BlackOverlay : public Behaviour {
 public:
  void OnDestroy() override;
};
