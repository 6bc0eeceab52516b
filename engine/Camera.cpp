/*
 * Forwards the listener switch to the running engine's audio, so the setting is held there and not
 * per camera.
 */
#include "engine/Camera.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"


void Camera::SetAudioListenerEnabled(bool on) { Engine::Current().Audio().SetListenerEnabled(on); }
bool Camera::AudioListenerEnabled() const { return Engine::Current().Audio().ListenerEnabled(); }
void Camera::DumpFields(nlohmann::json& out) const { out["audioListener"] = AudioListenerEnabled(); }
