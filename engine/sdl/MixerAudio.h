#pragma once
// Sound through an open SDL_mixer (OpenSoundOutput makes one): each audio
// source's voice on a channel of its own, one-shots on the others, and a
// streamed clip (the music) on the mixer's one music stream. The listener
// switch sets the master volume and the music's.
//
// Whenever nothing plays (no channel, no music) the SDL device is paused, so
// the audio thread does no mixing while the game is silent (music switched
// off, no cue sounding); the next play resumes it. A Stop and the end of
// every frame look for silence.
//
// Lifecycle: made over a mixer that is open, whose device it owns from then
// on; the destructor halts every sound, frees the clips and closes the mixer
// and SDL's audio. Main thread only.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/AudioDevice.h"
#include "engine/sdl/MixerClips.h"
#include "engine/sdl/MixerLibrary.h"

class MixerAudio : public AudioDevice {
 public:
  // `device`: the SDL device the mixer plays on; 0 when it is not known
  // (then it is never paused).
  MixerAudio(const MixerLibrary& mix, SDL_AudioDeviceID device);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void LoadClip(const std::string& clip, bool streamed) override;
  void Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void PlayOneShot(const std::string& clip, float volume) override;
  void SetListenerEnabled(bool on) override;
  bool ListenerEnabled() const override { return m_listener; }
  void FrameEnded() override { PauseIfSilent(); }

  SDL_AudioDeviceID Device() const { return m_device; }

 private:
  int ChannelFor(int voice);
  // Halts what the voice plays, on its channel or the music stream.
  void Silence(int voice);
  void Resume();
  void PauseIfSilent();

  const MixerLibrary& m_mix;
  SDL_AudioDeviceID m_device;
  std::unique_ptr<MixerClips> m_clips;
  std::map<int, int> m_voiceChannels;
  int m_nextReserved = 0;
  int m_streamVoice = 0;  // the voice on the music stream; 0: none
  int m_musicVolume = MIX_MAX_VOLUME;
  bool m_listener = true;
  bool m_paused = false;
};
