#pragma once
// A hand-placed level marker (a tinted sprite with a child text "level_nbr")
// standing for level `count` of Intent::world: at Start it shows the number
// and tints itself light grey when passed, 80% transparent when locked, and
// keeps its colour when it is the open level. It takes no presses.
#include "engine/Behaviour.h"

struct Level;

class LevelBtn : public Behaviour {
 public:
  int32_t count = 1;
  const Level* l = nullptr;  // none when `count` lies beyond the pack

  void Start() override;
};
