#pragma once
// A full-screen ad silences the game: the main camera's audio listener goes
// off while it is up. Scenes without a camera (between loads) still switch
// the one listener the audio device has.
#include "engine/Camera.h"
#include "engine/Engine.h"

inline void SetGameAudioListener(bool on) {
  Engine& engine = Engine::Current();
  if (Camera* camera = engine.MainCamera())
    camera->SetAudioListenerEnabled(on);
  else
    engine.Audio().SetListenerEnabled(on);
}
