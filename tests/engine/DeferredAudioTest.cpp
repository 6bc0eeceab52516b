// Sound costs the first picture nothing: the engine opens the audio device
// only after its first present, and what the scene asked for before that
// reaches the device then, in order, with the books kept as it was asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/DeferredAudio.h"
#include "support/TestEngine.h"

namespace {

using Events = std::vector<std::string>;

// The real device's stand-in: writes every call down.
struct RecordingAudio : NullAudio {
  Events* events;
  explicit RecordingAudio(Events* e) : events(e) {}
  void LoadClip(const std::string& clip, bool streamed) override {
    if (clip == "undecodable") throw AssetError(clip, "does not decode");
    events->push_back("load " + clip + (streamed ? " streamed" : ""));
  }
  void Play(int voice, const std::string& clip, float volume, bool loop, bool streamed) override {
    NullAudio::Play(voice, clip, volume, loop, streamed);
    events->push_back("play " + clip + (loop ? " looping" : "") + (streamed ? " streamed" : ""));
  }
  void Stop(int voice) override {
    NullAudio::Stop(voice);
    events->push_back("stop");
  }
  void PlayOneShot(const std::string& clip, float) override { events->push_back("one-shot " + clip); }
  void SetListenerEnabled(bool on) override { events->push_back(on ? "listener on" : "listener off"); }
  void FrameEnded() override { events->push_back("frame ended"); }
};

// NullBackend with a deferred device whose opening, like each present, is written down.
struct DeferringBackend : NullBackend {
  Events events;
  DeferredAudio audio{[this] {
    events.push_back("open");
    return std::make_unique<RecordingAudio>(&events);
  }};
  AudioDevice& GetAudio() override { return audio; }
  void Present() override { events.push_back("present"); }
};

struct DeferredAudioTest : ::testing::Test {
  DeferringBackend backend;
  std::unique_ptr<Engine> engine;
  DeferredAudioTest() {
    Log::SetQuiet(true);
    Assets::SetRoot(AQ_ASSETS_DIR);
    Prefs::Current().OpenInMemory();
    engine = std::make_unique<Engine>(backend);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame();
  }
  int Count(const std::map<std::string, int>& counts, const std::string& clip) {
    return counts.count(clip) ? counts.at(clip) : 0;
  }
};

// Loads in Awake, plays in Start (as the music player does): both before the
// first frame is presented.
struct EarlySounds : Behaviour {
  bool queuedMusicPlays = false;
  void Awake() override {
    auto* music = gameObject().GetBehaviour<AudioSource>();
    music->clip = "music";
    music->loop = music->streamed = true;
    music->Load();
    Engine::Current().Audio().LoadClip("coin", false);
  }
  void Start() override {
    auto* music = gameObject().GetBehaviour<AudioSource>();
    music->Play();
    music->PlayOneShot("coin");
    music->PlayOneShot("touched");
    Engine::Current().Audio().SetListenerEnabled(false);
    Engine::Current().Audio().Play(99, "psiou", 1, false, false);
    Engine::Current().Audio().Stop(99);  // never reaches the device
    queuedMusicPlays = music->IsPlaying();
  }
};

TEST_F(DeferredAudioTest, NothingOpensBeforeTheFirstPresentThenTheQueueArrivesInOrder) {
  GameObject* o = engine->CreateObject("player");
  o->AddBehaviour<AudioSource>();
  auto* sounds = o->AddBehaviour<EarlySounds>();
  EXPECT_TRUE(backend.events.empty());
  Frames(1);
  EXPECT_TRUE(sounds->queuedMusicPlays);
  EXPECT_EQ(backend.events, (Events{"present", "open", "listener off", "load music streamed", "load coin",
                                    "play music looping streamed", "one-shot coin", "one-shot touched",
                                    "frame ended"}));
  EXPECT_EQ(Count(backend.audio.PlayCounts(), "music"), 1);
  EXPECT_EQ(Count(backend.audio.PlayCounts(), "psiou"), 1);  // asked for, even if stopped before it could start
  EXPECT_EQ(Count(backend.audio.OneShotCounts(), "coin"), 1);

  backend.events.clear();
  engine->Audio().PlayOneShot("coin", 1);
  o->GetBehaviour<AudioSource>()->Stop();
  Frames(1);
  EXPECT_EQ(backend.events, (Events{"one-shot coin", "stop", "frame ended"}));
  EXPECT_EQ(Count(backend.audio.OneShotCounts(), "coin"), 2);
}

TEST_F(DeferredAudioTest, ASceneWithoutSoundOpensNothingUntilASoundIsAskedFor) {
  engine->CreateObject("quiet");
  Frames(3);
  EXPECT_EQ(backend.events, (Events{"present"}));
  EXPECT_EQ(backend.audio.Opened(), nullptr);
  engine->Audio().SetListenerEnabled(false);  // an ad over a silent scene opens nothing either
  EXPECT_EQ(backend.audio.Opened(), nullptr);
  engine->Audio().PlayOneShot("coin", 1);
  EXPECT_EQ(backend.events, (Events{"present", "open", "listener off", "one-shot coin"}));
}

TEST_F(DeferredAudioTest, AMissingClipStopsTheStartAtOnceAndOneThatDoesNotDecodeAtTheFirstPresent) {
  EXPECT_THROW(engine->Audio().LoadClip("no-such-clip", false), AssetError);
  EXPECT_TRUE(backend.events.empty());  // told before anything opens

  // A file with a clip's shape that the device cannot decode: its error
  // leaves the frame that opens the device, as a broken asset's always does.
  namespace fs = std::filesystem;
  const fs::path assets = fs::temp_directory_path() / ("aq-deferred-" + std::to_string(::getpid()));
  fs::create_directories(assets / "sounds");
  fs::copy_file(Assets::SoundPath("coin"), assets / "sounds" / "undecodable.wav", fs::copy_options::overwrite_existing);
  Assets::SetRoot(assets.string());
  engine->Audio().LoadClip("undecodable", false);
  EXPECT_THROW(Frames(1), AssetError);
  EXPECT_EQ(backend.events, (Events{"present", "open", "listener on"}));
  fs::remove_all(assets);
}

}  // namespace
