#pragma once
// The pack-selection screen's controller: at Start each pack's "Count" label
// ("beginner/Count" ...) shows its progress as passed/levels and its bar the
// same share; a pack's card chooses it through Go and opens the level
// selection. One card a row of PackInfo::All().
#include "engine/Behaviour.h"
#include "game/levels/PackInfo.h"

class WorldSelection : public Behaviour {
 public:
  void Start() override;

  // Makes `pack` the chosen one (Intent.world) and slides to its levels.
  void Go(const PackInfo& pack);

  // The packs by name, for callers that mean one of them.
  void GoBeginner();
  void GoMedium();
  void GoHard();
  void GoExtra();
};
