#pragma once
// The player's choice of less motion on screen (prefs "reduced_motion": 1 on,
// 0 off). Screens read it where they would slide, spin or travel, and do a
// short fade or nothing instead; what happens and in which order never
// depends on it, only how it looks.
//
// While the key is absent the host's own choice stands (a browser's
// prefers-reduced-motion), as the app reports it at start-up; elsewhere it
// starts off. Read from the store every time, so a switch takes effect on
// the next scene or effect. Main thread only.
namespace Motion {
inline constexpr const char* kKey = "reduced_motion";

bool Reduced();
// Stores the player's choice.
void SetReduced(bool on);
// What the host asks for while the player has not chosen.
void SetHostPrefersReduced(bool on);
}  // namespace Motion
