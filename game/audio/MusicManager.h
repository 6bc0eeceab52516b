#pragma once
// The one persistent audio player: the music and the four cues, and the
// player's two mute switches ("mute", "fx_mute" in the preferences store).
//
// Lifecycle: the first MusicManager created becomes Instance and is kept
// across scene loads; a later copy (every scene carries one) destroys its own
// object at creation and does nothing more. Awake sets up the source with the
// music (looping, streamed from its file) and has it and the four cues (decoded
// whole) checked; Start writes both switches back (starting the music unless
// it is switched off).
// Mute states are read from the store on every cue; nothing is cached.
#include <string>

#include "engine/Behaviour.h"

class MusicManager : public Behaviour {
 public:
  static constexpr float kCueVolumeScale = 4.f;

  std::string music = "music";
  std::string coin = "coin";
  std::string touched = "touched";
  std::string ouWheep = "ouwheep";
  std::string psiou = "psiou";

  // The "MusicManager" object every scene carries: an audio source and the player.
  static GameObject* CreatePlayer();
  static MusicManager* Instance() { return instance; }
  static bool IsMusicMuted();
  static bool IsFXMuted();
  static void toggleMusic(bool on);
  static void toggleFX(bool on);

  void PlayCoin() { Cue(coin); }
  void PlayTouched() { Cue(touched); }
  void PlayOuWheep() { Cue(ouWheep); }
  void PlayPsiou() { Cue(psiou); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Cue(const std::string& clip);
  static MusicManager* instance;
  bool m_copy = false;
};
