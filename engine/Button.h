#pragma once
// A UI button: its onClick listeners run when it is clicked while
// interactable. Colours as for every Selectable (normal, highlighted while
// hovered, pressed while held, disabled when not interactable).
#include "engine/Selectable.h"
#include "engine/UIEvent.h"

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  // What a click does, for code and scripts that press the button directly.
  void Click() {
    if (interactable()) Activate();
  }

 protected:
  void Activate() override { onClick.Invoke(); }
};
