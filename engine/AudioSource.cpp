/*
 * Passes a component's playback on to the current engine's audio device under a voice number of
 * its own. Awake hands out that number, so it must run before Play or Stop.
 */
#include "engine/AudioSource.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace {
int g_nextVoice = 1;
}

void AudioSource::Awake() { m_voice = g_nextVoice++; }

void AudioSource::Load() {
  if (clip.empty()) return;
  Engine::Current().Audio().LoadClip(clip, streamed);
}

void AudioSource::Play() {
  if (clip.empty()) return;
  Engine::Current().Audio().Play(m_voice, clip, volume, loop, streamed);
}

void AudioSource::Stop() { Engine::Current().Audio().Stop(m_voice); }

bool AudioSource::IsPlaying() const { return Engine::Current().Audio().IsPlaying(m_voice); }

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale) {
  if (oneShot.empty()) return;
  // The two volumes multiply: 0.5 on the source and a scale of 0.5 give 0.25.
  Engine::Current().Audio().PlayOneShot(oneShot, volume * volumeScale);
  ++m_oneShots;
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::DumpFields(nlohmann::json& out) const {
  out["playing"] = IsPlaying();
  out["oneShots"] = m_oneShots;
}
