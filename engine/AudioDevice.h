#pragma once
// What audio sources need from a backend. Clips are named by file under
// assets/sounds (without extension). One voice per source, plus
// fire-and-forget one-shots. A clip is either decoded whole when loaded (the
// cues) or, when `streamed`, played from its file as it goes (the long music
// loop): the one who loads or plays it says which. Main thread only.
//
// Lifecycle, as the engine drives it: clips are loaded and voices played
// from the first scene's build on; FirstFrameShown() once, right after the
// first frame is presented (a device may open and decode only from there, so
// sound costs the first picture nothing); FrameEnded() at the end of every
// frame after that.
#include <map>
#include <string>

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Checks that the clip exists and can play; throws AssetError otherwise.
  virtual void LoadClip(const std::string& clip, bool streamed) = 0;
  // Plays `clip` from its start on voice `voice` (replacing what it played).
  virtual void Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  // The camera's audio listener: off silences everything.
  virtual void SetListenerEnabled(bool on) = 0;
  virtual bool ListenerEnabled() const = 0;

  // The first frame is on screen. May throw AssetError (a clip that does not
  // decode once the decoder is there).
  virtual void FirstFrameShown() {}
  // A frame has ended: a device may pause an output with nothing to play.
  virtual void FrameEnded() {}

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
  void LoadClip(const std::string&, bool) override {}
  void Play(int voice, const std::string& clip, float, bool, bool) override {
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
