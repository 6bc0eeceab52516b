/*
 * Plays voices and one-shots on mixer channels and streamed clips on the music stream, keeping
 * track of which voice holds what. A play fetches its clip, wakes the device, starts the sound and
 * then sets its volume. Each path that starts or stops a sound ends with a check that pauses the
 * device if nothing is left playing.
 */
#include "engine/sdl/MixerAudio.h"

#include <algorithm>

namespace {
constexpr int kReservedChannels = 4;  // voices of audio sources; one-shots use the rest
constexpr int kChannels = 16;

// Volume 0.5 gives 64 of 128; anything above 1 is held at 128.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

MixerAudio::MixerAudio(const MixerLibrary& mix, SDL_AudioDeviceID device)
    : m_mix(mix), m_device(device), m_clips(std::make_unique<MixerClips>(mix)) {
  m_mix.AllocateChannels(kChannels);
  m_mix.ReserveChannels(kReservedChannels);
  PauseIfSilent();
}

MixerAudio::~MixerAudio() {
  // Sounds halt before their clips are freed, and the clips go while the mixer is still open.
  m_mix.HaltChannel(-1);
  m_mix.HaltMusic();
  m_clips.reset();
  m_mix.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::LoadClip(const std::string& clip, bool streamed) {
  if (streamed)
    m_clips->Stream(clip);
  else
    m_clips->Chunk(clip);
}

int MixerAudio::ChannelFor(int voice) {
  if (auto it = m_voiceChannels.find(voice); it != m_voiceChannels.end()) return it->second;
  // The first four voices get channels 0 to 3. Later ones get -1, which lets the mixer pick an
  // unreserved channel; Play then records its choice.
  int ch = m_nextReserved < kReservedChannels ? m_nextReserved++ : -1;
  m_voiceChannels[voice] = ch;
  return ch;
}

void MixerAudio::Silence(int voice) {
  if (voice == m_streamVoice) {
    m_mix.HaltMusic();
    m_streamVoice = 0;
  }
  if (auto it = m_voiceChannels.find(voice); it != m_voiceChannels.end() && it->second >= 0)
    m_mix.HaltChannel(it->second);
}

void MixerAudio::Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) {
  ++m_plays[clip];
  Silence(voice);
  if (streamed) {
    // Fetched before Resume(), so a clip that throws does not wake a paused device.
    Mix_Music* music = m_clips->Stream(clip);
    Resume();
    // Music counts plays, so 1 is once; channels below count repeats, so 0 is once. In both, -1
    // loops forever.
    if (m_mix.PlayMusic(music, loop ? -1 : 1) == 0) {
      m_streamVoice = voice;
      m_musicVolume = MixerVolume(volume);
      m_mix.VolumeMusic(m_listener ? m_musicVolume : 0);
    }
  } else {
    Mix_Chunk* chunk = m_clips->Chunk(clip);
    Resume();
    const int ch = ChannelFor(voice);
    const int played = m_mix.PlayChannel(ch, chunk, loop ? -1 : 0);
    if (played >= 0) {
      m_mix.Volume(played, MixerVolume(volume));
      if (ch < 0) m_voiceChannels[voice] = played;
    }
  }
  PauseIfSilent();  // when nothing could start
}

void MixerAudio::Stop(int voice) {
  Silence(voice);
  PauseIfSilent();
}

bool MixerAudio::IsPlaying(int voice) const {
  if (voice == m_streamVoice) return m_mix.PlayingMusic() != 0;
  auto it = m_voiceChannels.find(voice);
  return it != m_voiceChannels.end() && it->second >= 0 && m_mix.Playing(it->second);
}

void MixerAudio::PlayOneShot(const std::string& clip, float volume) {
  ++m_oneShots[clip];
  Mix_Chunk* chunk = m_clips->Chunk(clip);
  Resume();
  const int ch = m_mix.PlayChannel(-1, chunk, 0);
  // Set for every sound, because a channel keeps the volume of the one before.
  if (ch >= 0) m_mix.Volume(ch, MixerVolume(volume));
  PauseIfSilent();
}

void MixerAudio::SetListenerEnabled(bool on) {
  m_listener = on;
  m_mix.MasterVolume(on ? MIX_MAX_VOLUME : 0);
  // The master volume does not reach the music, so it is muted here and later restored from the
  // remembered level.
  m_mix.VolumeMusic(on ? m_musicVolume : 0);
}

void MixerAudio::Resume() {
  if (!m_paused) return;
  SDL_PauseAudioDevice(m_device, 0);
  m_paused = false;
}

void MixerAudio::PauseIfSilent() {
  if (m_paused || m_device == 0 || m_mix.Playing(-1) > 0 || m_mix.PlayingMusic()) return;
  SDL_PauseAudioDevice(m_device, 1);
  m_paused = true;
}
