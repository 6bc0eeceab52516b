#pragma once
// Input as the engine sees it, whatever the source (window, script, touch).
#include <string>

#include "engine/Math.h"

struct InputEvent {
  // SecondaryClick: the other mouse button (a right click) at `pos`; Undo: the
  // keyboard's undo (Ctrl+Z).
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, Back, Pause, Resume, Quit, Redraw, SecondaryClick, Undo };
  Type type;
  Vec2 pos;          // canvas units, origin top-left
  float wheel = 0;   // wheel steps, positive away from the user (scroll up)
};

// The pointer as behaviours may read it during a frame.
struct PointerState {
  Vec2 position;     // canvas units
  bool held = false;
};
