#pragma once
// Makes the sprayed water shimmer: the emitter on the same object takes a
// random colour of `colors` every 0.01 to 0.1 s of game time.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Water : public Behaviour {
 public:
  std::vector<Color> colors;
  float nextChange = 0;

  void Update() override;
};
