#pragma once
// Audio through SDL_mixer. Opens the device at construction; on a machine
// with no sound card (SoundOutputProbe) it goes straight to SDL's dummy
// driver, and when the real device fails to open it falls back to it; if that
// fails too it keeps the books silently (like NullAudio), so the game always
// plays on. Either fallback is one log line.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/AudioDevice.h"

class MixerAudio : public AudioDevice {
 public:
  MixerAudio();
  ~MixerAudio() override;

  void LoadClip(const std::string& clip) override;
  void Play(int voice, const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void PlayOneShot(const std::string& clip, float volume) override;
  void SetListenerEnabled(bool on) override;
  bool ListenerEnabled() const override { return m_listener; }
  bool Open() const { return m_open; }

 private:
  Mix_Chunk* Chunk(const std::string& clip);
  int ChannelFor(int voice);

  bool m_open = false;
  bool m_listener = true;
  std::map<std::string, Mix_Chunk*> m_chunks;
  std::map<int, int> m_voiceChannels;
  int m_nextReserved = 0;
};
