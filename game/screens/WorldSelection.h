#pragma once
// The pack-selection screen's controller: at Start each pack's "Count" label
// ("beginner/Count" ...) shows its progress as passed/levels; the four pack
// buttons choose the pack and open the level selection.
#include "engine/Behaviour.h"

class WorldSelection : public Behaviour {
 public:
  void Start() override;

  void GoBeginner();
  void GoMedium();
  void GoHard();
  void GoExtra();
};
