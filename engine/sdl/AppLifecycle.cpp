/*
 * Sorts SDL events into leaving and returning, and reports one only when it would change the
 * paused state passed in.
 */
#include "engine/sdl/AppLifecycle.h"

namespace {
bool GoesAway(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  return e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN;
}

bool ComesBack(const SDL_Event& e) {
  if (e.type == SDL_APP_DIDENTERFOREGROUND) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  // A minimised window that was maximised comes back maximised, not restored.
  return e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
         e.window.event == SDL_WINDOWEVENT_MAXIMIZED;
}
}  // namespace

LifecycleChange LifecycleChangeOf(const SDL_Event& e, bool paused) {
  // If a background event and a minimise arrive together, the second gives None, provided the
  // caller has updated `paused` in between.
  if (!paused && GoesAway(e)) return LifecycleChange::Pause;
  if (paused && ComesBack(e)) return LifecycleChange::Resume;
  return LifecycleChange::None;
}
