// The window back-end's pause and resume: the app going away and coming back,
// not every change of focus.
#include "engine/sdl/AppLifecycle.h"

#include <gtest/gtest.h>

namespace {

constexpr Uint8 kNotAWindowEvent = 0;

SDL_Event Event(Uint32 type, Uint8 windowEvent) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  return e;
}

TEST(AppLifecycle, OnlyLeavingAndReturningToTheAppPauseAndResume) {
  using C = LifecycleChange;
  const struct {
    const char* what;
    Uint32 type;
    Uint8 windowEvent;
    bool paused;
    LifecycleChange want;
  } cases[] = {
      {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false, C::Pause},
      {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, false, C::Pause},
      {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true, C::Resume},
      {"shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, true, C::Resume},
      {"back maximised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, true, C::Resume},
      {"activity paused", SDL_APP_WILLENTERBACKGROUND, kNotAWindowEvent, false, C::Pause},
      {"activity resumed", SDL_APP_DIDENTERFOREGROUND, kNotAWindowEvent, true, C::Resume},
      // Another window took the focus, or gave it back: the game is still in sight.
      {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false, C::None},
      {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, true, C::None},
      {"focus gained, running", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, C::None},
      {"pointer left", SDL_WINDOWEVENT, SDL_WINDOWEVENT_LEAVE, false, C::None},
      {"exposed while away", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true, C::None},
      // The second signal of a pair (an iconify is hidden + minimised on X11;
      // Android sends window events beside its own) changes nothing.
      {"minimised again", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, C::None},
      {"activity paused while away", SDL_APP_WILLENTERBACKGROUND, kNotAWindowEvent, true, C::None},
      {"restored again", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, C::None},
      {"shown at start", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false, C::None},
      {"un-maximised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, C::None},
      {"activity resumed while running", SDL_APP_DIDENTERFOREGROUND, kNotAWindowEvent, false, C::None},
      // The rest of the activity's notices come in between.
      {"activity in background", SDL_APP_DIDENTERBACKGROUND, kNotAWindowEvent, true, C::None},
      {"activity coming back", SDL_APP_WILLENTERFOREGROUND, kNotAWindowEvent, true, C::None},
      {"key", SDL_KEYDOWN, kNotAWindowEvent, false, C::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LifecycleChangeOf(Event(c.type, c.windowEvent), c.paused), c.want) << c.what;
  }
}

}  // namespace
