/*
 * Sorts one key event: anything but a first press gives None, then the back keys are tested, then
 * the fullscreen ones.
 */
#include "engine/sdl/WindowKeys.h"

WindowKey WindowKeyOf(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN || key.repeat) return WindowKey::None;
  const SDL_Keysym& k = key.keysym;
  if (k.sym == SDLK_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK) return WindowKey::Back;
  const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) return WindowKey::ToggleFullscreen;
  return WindowKey::None;
}
