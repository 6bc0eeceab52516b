#pragma once
// The keys the window itself answers, whatever screen is up: Escape and the
// Android back key go back; F11 and Alt+Enter (either Alt, either Enter) put
// the window in fullscreen or take it out, as desktop programs do. A key
// held down acts once: its repeats do nothing.
#include <SDL.h>

enum class WindowKey { None, Back, ToggleFullscreen };

// What the key press `key` does (a pure mapping).
WindowKey WindowKeyOf(const SDL_KeyboardEvent& key);
