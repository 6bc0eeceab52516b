#pragma once
// One audio source: a clip played on its own voice (Play/Stop, optional loop)
// and one-shots over it with a volume scale. Clips are files under
// assets/sounds, named without extension. A long clip (music) is marked
// `streamed`: it is played from its file as it goes, never decoded whole.
// Load() has the clip checked (and prepared) ahead of its first Play.
// Scene dumps show whether its voice plays ("playing", as the device tells
// it) and how many one-shots it has played ("oneShots").
#include <string>

#include "engine/Behaviour.h"

class AudioSource : public Behaviour {
 public:
  std::string clip;
  float volume = 1.f;
  bool loop = false;
  bool streamed = false;

  void Load();
  void Play();
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const std::string& oneShot, float volumeScale = 1.f);

  void Awake() override;
  void OnDestroy() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  int m_voice = 0;
  int m_oneShots = 0;
};
