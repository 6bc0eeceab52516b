#pragma once
// The audio device a window gets: it stands in for the real one until the
// first frame is on screen, so that opening the sound output and decoding
// clips cost the first picture nothing.
//
// Lifecycle:
// - Before FirstFrameShown it opens and decodes nothing. Each clip's file is
//   looked at at once (SoundFile: a missing or broken one still stops the
//   start-up, naming it); what it is asked (clips to load, voices to play or
//   stop, one-shots, the listener) is queued in order. A voice queued to play
//   counts as playing.
// - At FirstFrameShown it opens the real device through `open`, when anything
//   is queued (otherwise at the first request after), and hands it the queue
//   in the same order: clips are decoded there, and a Play made before the
//   first frame starts then. From then on every call passes through.
// - `open` decides how sound plays, when it is called: a device that plays
//   silently (no sound card, no mixer) is as good as any.
// The books (PlayCounts, OneShotCounts) are kept here as each call comes, the
// same whatever the real device does. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

class DeferredAudio : public AudioDevice {
 public:
  using Opener = std::function<std::unique_ptr<AudioDevice>()>;
  explicit DeferredAudio(Opener open);

  void LoadClip(const std::string& clip, bool streamed) override;
  void Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void PlayOneShot(const std::string& clip, float volume) override;
  void SetListenerEnabled(bool on) override;
  bool ListenerEnabled() const override { return m_listener; }
  void FirstFrameShown() override;
  void FrameEnded() override;

  // The real device once it is open, else null.
  AudioDevice* Opened() const { return m_device.get(); }

 private:
  struct Clip {
    std::string name;
    bool streamed;
  };
  struct Sound {
    bool oneShot;
    int voice;  // for a voice's Play
    std::string clip;
    float volume;
    bool loop, streamed;
  };
  // The real device, opened now if the first frame has been shown; null before.
  AudioDevice* Live();
  void ForgetQueuedPlay(int voice);

  Opener m_open;
  std::unique_ptr<AudioDevice> m_device;
  bool m_shown = false;
  bool m_listener = true;
  std::vector<Clip> m_clips;
  std::vector<Sound> m_sounds;
};
