#pragma once
// Which SDL events mean the app went away or came back: the game pauses
// (OnApplicationPause(true)) when the window is minimised or hidden and
// resumes when it is shown or restored again. Focus moving to another window
// and back is neither: the player can still see the game, and a return from
// alt-tab is no return to the app (it must not bring an app-open ad).
//
// On Android the activity's own pause and resume stay the source: SDL reports
// them as SDL_APP_WILLENTERBACKGROUND and SDL_APP_DIDENTERFOREGROUND, and
// sends window events around them too; the second signal of a pair changes
// nothing, so the game pauses and resumes once either way.
#include <SDL.h>

enum class LifecycleChange { None, Pause, Resume };

// What `e` does to an app that is `paused` now (a pure mapping).
LifecycleChange LifecycleChangeOf(const SDL_Event& e, bool paused);
