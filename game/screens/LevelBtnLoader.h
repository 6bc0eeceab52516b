#pragma once
// The level-selection grid: at Start one "LevelButton" per level of
// Intent::world under "Panel/Scroll View/Viewport/Content", labelled with its
// number and coloured by its progress (the palette's levelPassed, levelOpen,
// levelLocked), its number light on the passed and locked tiles and dark on
// the open one; locked levels are also switched off and show their lock
// (child 1), passed ones their check (child 2), and a level once passed
// perfectly ("perfect_<pack>_<level>" = 1) its "PerfectBadge". Hover and press
// are the buttons' own look on top of that colour.
// A press opens the level: an interstitial for even numbers, the level into
// Intent, one "Level Opened: " report, the slide to "Game".
//
// The grid is built once from the progress stored at Start; it then scrolls
// so that the open level is in sight.
#include "engine/Behaviour.h"

class LevelBtnLoader : public Behaviour {
 public:
  static constexpr const char* kContentPath = "Panel/Scroll View/Viewport/Content";

  void Start() override;

  // What a level button's press does, for level `lvl`.
  static void OpenLevel(int lvl);
};
