#pragma once
// A short message that floats over the bottom of the screen for a moment and
// fades ("Invitation copied"), the way a phone confirms a quiet action. The
// pill is as wide as the message, and a message too long for the widest pill
// takes more lines (Toast/Pill/Message is a WrappedText).
//
// Lifecycle: Show() makes the object "Toast" on a canvas of its own above the
// scene's screens (and below the scene-change shield), replacing a toast
// still showing; it fades out over its last kFadeSeconds and destroys itself
// kSeconds after it came. A scene load takes it with the scene. Main thread only.
#include <string>

class GameObject;

namespace Toast {

constexpr float kSeconds = 2.f;
constexpr float kFadeSeconds = 0.4f;

GameObject* Show(const std::string& message);

}  // namespace Toast
