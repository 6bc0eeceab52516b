// The keys the window answers itself: back, and fullscreen on and off.
#include "engine/sdl/WindowKeys.h"

#include <gtest/gtest.h>

namespace {

// Builds a key event as SDL would deliver it. The defaults make a fresh press with no modifier
// held, so a case names only what sets it apart.
SDL_KeyboardEvent Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN,
                      SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  // Zeroed first, so the fields not set here hold no chance values.
  SDL_KeyboardEvent k{};
  k.type = type;
  k.repeat = repeat;
  k.keysym.sym = sym;
  k.keysym.mod = mod;
  k.keysym.scancode = scancode;
  return k;
}

TEST(WindowKeys, F11AndAltEnterToggleFullscreenEscapeGoesBack) {
  using W = WindowKey;
  // The pairs mark where the rules end. Enter counts only with Alt, and Num Lock being on as well
  // must not hide the Alt, so modifiers are tested as bits. Repeats give None, or a held F11 would
  // flip the window back and forth.
  const struct {
    const char* what;
    SDL_KeyboardEvent key;
    WindowKey want;
  } cases[] = {
      {"F11", Key(SDLK_F11), W::ToggleFullscreen},
      {"Shift+F11", Key(SDLK_F11, KMOD_LSHIFT), W::ToggleFullscreen},
      {"left Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), W::ToggleFullscreen},
      {"right Alt+Enter", Key(SDLK_RETURN, KMOD_RALT), W::ToggleFullscreen},
      {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_LALT | KMOD_NUM), W::ToggleFullscreen},
      {"Enter alone", Key(SDLK_RETURN), W::None},
      {"Ctrl+Enter", Key(SDLK_RETURN, KMOD_LCTRL), W::None},
      {"Alt alone", Key(SDLK_LALT, KMOD_LALT), W::None},
      {"F11 held down", Key(SDLK_F11, KMOD_NONE, 1), W::None},
      {"Alt+Enter held down", Key(SDLK_RETURN, KMOD_LALT, 1), W::None},
      {"F11 let go", Key(SDLK_F11, KMOD_NONE, 0, SDL_KEYUP), W::None},
      {"Escape", Key(SDLK_ESCAPE), W::Back},
      {"Escape held down", Key(SDLK_ESCAPE, KMOD_NONE, 1), W::None},
      {"Android back", Key(SDLK_AC_BACK, KMOD_NONE, 0, SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), W::Back},
      {"a letter", Key(SDLK_f), W::None},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowKeyOf(c.key), c.want) << c.what;
}

}  // namespace
