/*
 * Turns written key names into KeyPress values and back, and recognises the fullscreen shortcuts.
 * Parsing and naming share one table, so a name produced from a listed key parses back to an equal
 * KeyPress.
 */
#include "engine/Input.h"

#include <array>
#include <string_view>
#include <utility>

namespace {
// A new Key needs a row here and a larger array size, or it can be neither parsed nor named.
constexpr std::array<std::pair<std::string_view, Key>, 9> kKeyNames{{
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"space", Key::Space},
    {"enter", Key::Enter},
    {"tab", Key::Tab},
    {"z", Key::Z},
    {"f11", Key::F11},
}};
}  // namespace

std::optional<KeyPress> ParseKeyPress(const std::string& text) {
  KeyPress k;
  std::string_view rest = text;
  // Strips modifiers in whatever order they come, so "shift+ctrl+z" and "ctrl+shift+z" give the
  // same press. What remains must equal a table name exactly, in lower case; "ctrl+" alone yields
  // none.
  for (;;) {
    auto take = [&](std::string_view prefix) {
      if (!rest.starts_with(prefix)) return false;
      rest.remove_prefix(prefix.size());
      return true;
    };
    if (take("shift+"))
      k.shift = true;
    else if (take("ctrl+"))
      k.ctrl = true;
    else if (take("alt+"))
      k.alt = true;
    else
      break;
  }
  for (const auto& [name, key] : kKeyNames)
    if (rest == name) {
      k.key = key;
      return k;
    }
  return std::nullopt;
}

bool TogglesFullscreen(const KeyPress& k) {
  if (k.ctrl) return false;
  // Shift is not looked at, so Shift+F11 toggles as well.
  return (k.key == Key::F11 && !k.alt) || (k.key == Key::Enter && k.alt);
}

std::string KeyPressName(const KeyPress& k) {
  std::string out = std::string(k.ctrl ? "ctrl+" : "") + (k.alt ? "alt+" : "") + (k.shift ? "shift+" : "");
  for (const auto& [name, key] : kKeyNames)
    if (key == k.key) out += name;
  return out;
}
