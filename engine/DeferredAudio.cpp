/*
 * Queues audio requests until the first frame has been shown, then opens the real device and
 * replays them into it. Live() is the gate: LoadClip, Play and PlayOneShot go through it and so
 * can open the device, while Stop, IsPlaying and SetListenerEnabled use only a device that is
 * already open.
 */
#include "engine/DeferredAudio.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/SoundFile.h"

DeferredAudio::DeferredAudio(Opener open) : m_open(std::move(open)) {}

AudioDevice* DeferredAudio::Live() {
  if (m_device || !m_shown) return m_device.get();
  m_device = m_open();
  // An opener that gives null is not asked again: the silent device takes its place for good.
  if (!m_device) m_device = std::make_unique<NullAudio>();
  // The listener state goes first, so the replayed sounds start under it.
  m_device->SetListenerEnabled(m_listener);
  const std::vector<Clip> clips = std::move(m_clips);
  const std::vector<Sound> sounds = std::move(m_sounds);
  m_clips.clear();
  m_sounds.clear();
  for (const Clip& c : clips) m_device->LoadClip(c.name, c.streamed);
  for (const Sound& s : sounds) {
    if (s.oneShot)
      m_device->PlayOneShot(s.clip, s.volume);
    else
      m_device->Play(s.voice, s.clip, s.volume, s.loop, s.streamed);
  }
  return m_device.get();
}

void DeferredAudio::ForgetQueuedPlay(int voice) {
  // One-shots are queued with voice 0, so only the flag tells them from a real voice 0.
  std::erase_if(m_sounds, [voice](const Sound& s) { return !s.oneShot && s.voice == voice; });
}

void DeferredAudio::LoadClip(const std::string& clip, bool streamed) {
  SoundFile::Check(Assets::SoundPath(clip));
  if (AudioDevice* device = Live())
    device->LoadClip(clip, streamed);
  else
    m_clips.push_back({clip, streamed});
}

void DeferredAudio::Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) {
  ++m_plays[clip];
  if (AudioDevice* device = Live()) return device->Play(voice, clip, volume, loop, streamed);
  // A voice holds one queued sound: the later Play replaces the earlier and moves to the end of
  // the queue.
  ForgetQueuedPlay(voice);
  m_sounds.push_back({false, voice, clip, volume, loop, streamed});
}

void DeferredAudio::Stop(int voice) {
  if (m_device) return m_device->Stop(voice);
  ForgetQueuedPlay(voice);
}

bool DeferredAudio::IsPlaying(int voice) const {
  if (m_device) return m_device->IsPlaying(voice);
  return std::any_of(m_sounds.begin(), m_sounds.end(),
                     [voice](const Sound& s) { return !s.oneShot && s.voice == voice; });
}

void DeferredAudio::PlayOneShot(const std::string& clip, float volume) {
  ++m_oneShots[clip];
  if (AudioDevice* device = Live()) return device->PlayOneShot(clip, volume);
  m_sounds.push_back({true, 0, clip, volume, false, false});
}

void DeferredAudio::SetListenerEnabled(bool on) {
  m_listener = on;  // handed over when the device opens
  if (m_device) m_device->SetListenerEnabled(on);
}

void DeferredAudio::FirstFrameShown() {
  m_shown = true;
  if (!m_clips.empty() || !m_sounds.empty()) Live();
}

void DeferredAudio::FrameEnded() {
  if (m_device) m_device->FrameEnded();
}
