#include "engine/Camera.h"

#include "engine/Engine.h"

void Camera::SetAudioListenerEnabled(bool on) { Engine::Current().Audio().SetListenerEnabled(on); }
bool Camera::AudioListenerEnabled() const { return Engine::Current().Audio().ListenerEnabled(); }
