#pragma once
// The hand-over record between screens: the chosen pack and level number.
// Static, lives as long as the process, survives scene loads, never persisted.
#include <cstdint>
#include <memory>

#include "game/levels/World.h"

class Intent {
 public:
  static int32_t level_id;
  static std::unique_ptr<World> world;

  // Intent.world.Get(level_id): the chosen level, or nullptr past the pack's end.
  static const Level* GetLevel();
};
