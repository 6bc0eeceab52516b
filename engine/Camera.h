#pragma once
// The main camera: the view of 7.2 x 12.8 world units centred on its object's
// position, and the audio listener. The first active Camera is the main one.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Camera : public Behaviour {
 public:
  Color background = Color::Hex(0x0b1f33);
  // The audio listener: switching it off silences all game audio.
  void SetAudioListenerEnabled(bool on);
  bool AudioListenerEnabled() const;
  void DumpFields(nlohmann::json& out) const override;
};
