#pragma once
// Input as the engine sees it, whatever the source (window, script, touch).
#include <optional>
#include <string>

#include "engine/Math.h"

// A key the game plays with (the device's back key and Escape are Back
// events of their own), with the modifiers held as it went down.
enum class Key { Up, Down, Left, Right, Space, Enter, Tab, Z, F11 };
struct KeyPress {
  Key key = Key::Space;
  bool shift = false, ctrl = false, alt = false;
  bool operator==(const KeyPress&) const = default;
};

struct InputEvent {
  // SecondaryClick: the other mouse button (a right click) at `pos`.
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, Back, Pause, Resume, Quit, Redraw, Key, SecondaryClick };
  Type type;
  Vec2 pos;             // canvas units, origin top-left
  float wheel = 0;      // wheel steps, positive away from the user (scroll up)
  KeyPress keyPress{};  // Key events
};

// "space", "shift+space", "ctrl+z", "alt+enter", "up", "tab", "f11"...: what a
// script writes; none for anything else.
std::optional<KeyPress> ParseKeyPress(const std::string& text);
std::string KeyPressName(const KeyPress& k);
// F11 or Alt+Enter, as desktop programs take them (not with Ctrl, nor F11
// with Alt): the window into fullscreen and out (Engine::ToggleFullscreen).
bool TogglesFullscreen(const KeyPress& k);

// The pointer as behaviours may read it during a frame.
struct PointerState {
  Vec2 position;  // canvas units
  bool held = false;
  // Went down since the frame began: also a press released in the same
  // frame (a quick click), which `held` never shows.
  bool pressed = false;
};
