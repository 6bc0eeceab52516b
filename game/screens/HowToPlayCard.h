#pragma once
// The card that shows a new player the game in three small pictures drawn
// from the board's own pieces: a tile turned by a tap or a drag, the valve
// that lets the water run, the water reaching the drain; two lines under
// each picture's caption. Opened over the settings panel by its
// HowToPlayButton, as its child "HowToPlayCard" (so it goes with the panel).
//
// Children, named for scripts and tests: HowToPlayCard/Backdrop (the dim,
// whose tap closes the card), Frame, Title, CloseButton, and TurnStep,
// ValveStep, DrainStep (each a Picture and two lines, Line1 and Line2).
//
// Lifecycle: Open() builds it; a Dialog, so the back key (Escape) closes it
// before the panel; its CloseButton or a tap outside the card closes it too.
// Main thread only.
#include "engine/Behaviour.h"

class GameObject;

class HowToPlayCard : public Behaviour {
 public:
  static constexpr const char* kName = "HowToPlayCard";

  // Opens the card over `panel`, or returns the one already open.
  static GameObject* Open(GameObject& panel);

  void OnClickClose();
};
