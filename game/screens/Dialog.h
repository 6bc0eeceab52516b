#pragma once
// Marks a dialog panel: something opened over a screen that the back key
// closes before it does anything else, as on every phone.
//
// Lifecycle: added by the template that builds the dialog; the dialog lives
// until one of its answers or the back key destroys its object. The scene's
// back handler (CameraScene) asks CloseTopmost() first on every back press.
// Main thread only.
#include "engine/Behaviour.h"

class Dialog : public Behaviour {
 public:
  // Closes the newest open dialog of the scene; false when none is open.
  static bool CloseTopmost();
};
