#include "engine/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/sdl/SoundOutputProbe.h"

namespace {
constexpr int kReservedChannels = 4;  // voices of audio sources; one-shots use the rest
constexpr int kChannels = 16;

bool OpenDevice() {
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
}
}  // namespace

MixerAudio::MixerAudio() {
  // A driver named in SDL_AUDIODRIVER is the player's choice: SDL tries it.
  const bool driverChosen = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
  std::string silentBecause;
  if (!driverChosen && !SoundOutputProbe::OfThisMachine().CanPlay()) {
    // Nothing to play on: no real driver at all, so ALSA neither prints its
    // errors nor keeps us waiting on SDL's hot-plug thread.
    silentBecause = "no sound card";
  } else if (OpenDevice()) {
    m_open = true;
  } else {
    silentBecause = std::string("no device (") + Mix_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!m_open) {
    // The dummy driver still runs the mixer, so timing and mixing go on.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    m_open = OpenDevice();
    if (!m_open) {
      Log::Warn("audio: " + silentBecause + "; playing silently (nor does the silent driver open: " +
                Mix_GetError() + ")");
      return;
    }
    Log::Info("audio: " + silentBecause + "; playing silently");
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kReservedChannels);
}

MixerAudio::~MixerAudio() {
  if (m_open) Mix_HaltChannel(-1);
  for (auto& [k, c] : m_chunks) Mix_FreeChunk(c);
  if (m_open) Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& clip) {
  if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
  std::string path = Assets::SoundPath(clip);
  // Read here (a regular file of bounded size) and decoded from memory: the
  // mixer's own file reader leaks its handle on a file too short to decode.
  const std::string bytes = Assets::ReadFile(path);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!c) throw AssetError(path, std::string("missing or broken sound: ") + Mix_GetError());
  m_chunks[clip] = c;
  return c;
}

void MixerAudio::LoadClip(const std::string& clip) {
  if (m_open) Chunk(clip);
  else Assets::ReadFile(Assets::SoundPath(clip));  // still report a missing file
}

int MixerAudio::ChannelFor(int voice) {
  if (auto it = m_voiceChannels.find(voice); it != m_voiceChannels.end()) return it->second;
  int ch = m_nextReserved < kReservedChannels ? m_nextReserved++ : -1;
  m_voiceChannels[voice] = ch;
  return ch;
}

void MixerAudio::Play(int voice, const std::string& clip, float volume, bool loop) {
  ++m_plays[clip];
  if (!m_open) return;
  int ch = ChannelFor(voice);
  Mix_Chunk* c = Chunk(clip);
  int played = Mix_PlayChannel(ch, c, loop ? -1 : 0);
  if (played >= 0) {
    Mix_Volume(played, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (ch < 0) m_voiceChannels[voice] = played;
  }
}

void MixerAudio::Stop(int voice) {
  if (!m_open) return;
  if (auto it = m_voiceChannels.find(voice); it != m_voiceChannels.end() && it->second >= 0) Mix_HaltChannel(it->second);
}

bool MixerAudio::IsPlaying(int voice) const {
  if (!m_open) return false;
  auto it = m_voiceChannels.find(voice);
  return it != m_voiceChannels.end() && it->second >= 0 && Mix_Playing(it->second);
}

void MixerAudio::PlayOneShot(const std::string& clip, float volume) {
  ++m_oneShots[clip];
  if (!m_open) return;
  int ch = Mix_PlayChannel(-1, Chunk(clip), 0);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void MixerAudio::SetListenerEnabled(bool on) {
  m_listener = on;
  if (m_open) Mix_MasterVolume(on ? MIX_MAX_VOLUME : 0);
}
