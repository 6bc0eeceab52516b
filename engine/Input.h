#pragma once
// Input as the engine sees it, whatever the source (window, script, touch).
#include <string>

#include "engine/Math.h"

struct InputEvent {
  // ToggleFullscreen: the desktop's keys for it (F11, Alt+Enter) or a script.
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, Back, Pause, Resume, Quit, Redraw, ToggleFullscreen };
  Type type;
  Vec2 pos;          // canvas units, origin top-left
  float wheel = 0;   // wheel steps, positive away from the user (scroll up)
};

// The pointer as behaviours may read it during a frame.
struct PointerState {
  Vec2 position;     // canvas units
  bool held = false;
};
