#pragma once
// What audio sources need from a backend. Clips are named by file under
// assets/sounds (without extension). One looping "music" voice per source,
// plus fire-and-forget one-shots. Main thread only.
#include <map>
#include <string>

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Checks that the clip exists and decodes; throws AssetError otherwise.
  virtual void LoadClip(const std::string& clip) = 0;
  // Plays `clip` from its start on voice `voice` (replacing what it played).
  virtual void Play(int voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  // The camera's audio listener: off silences everything.
  virtual void SetListenerEnabled(bool on) = 0;
  virtual bool ListenerEnabled() const = 0;

  // Counters for tests and the scene dump.
  const std::map<std::string, int>& OneShotCounts() const { return m_oneShots; }
  const std::map<std::string, int>& PlayCounts() const { return m_plays; }

 protected:
  std::map<std::string, int> m_oneShots;
  std::map<std::string, int> m_plays;
};

// Silent audio that keeps the books (headless runs, no sound card).
class NullAudio : public AudioDevice {
 public:
  void LoadClip(const std::string&) override {}
  void Play(int voice, const std::string& clip, float, bool) override {
    ++m_plays[clip];
    m_playing[voice] = true;
  }
  void Stop(int voice) override { m_playing[voice] = false; }
  bool IsPlaying(int voice) const override {
    auto it = m_playing.find(voice);
    return it != m_playing.end() && it->second;
  }
  void PlayOneShot(const std::string& clip, float) override { ++m_oneShots[clip]; }
  void SetListenerEnabled(bool on) override { m_listener = on; }
  bool ListenerEnabled() const override { return m_listener; }

 private:
  std::map<int, bool> m_playing;
  bool m_listener = true;
};
