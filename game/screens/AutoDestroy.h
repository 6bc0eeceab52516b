#pragma once
// Removes its object `delay` seconds after its start-up (0: at the end of
// that frame).
#include "engine/Behaviour.h"

class AutoDestroy : public Behaviour {
 public:
  float delay = 0;

  void Start() override;
};
