#pragma once
// A world object that opens the pack selection, directly (no slide), when
// the pointer is released over its collider.
#include "engine/Behaviour.h"

class WorldSelectionButton : public Behaviour {
 public:
  void OnPointerUp() override;
};
