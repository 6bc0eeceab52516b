#pragma once
// A world object standing for a pack: at Start its own world text gains the
// pack's progress (" - 12%"); a release over its collider, or Enter or Space
// while the keyboard's focus is on it, chooses the pack and opens the level
// selection directly (no slide).
#include "engine/Behaviour.h"
#include "engine/KeyboardFocus.h"
#include "game/levels/World.h"

class SelectWorld : public Behaviour, public KeyPressable {
 public:
  World::Enum world = World::Enum::BEGINNER;

  // Whole percent of the pack passed, rounded down; 0 for a pack without levels.
  static int ProgressPercent(World& pack);

  void Start() override;
  void OnPointerUp() override;
  void PressByKey() override { Choose(); }

 private:
  void Choose();
};
