// The sound output as the window opens it after the first frame: the music
// on the mixer's stream rather than decoded whole, the device paused while
// nothing plays, and silence, said once in the log, where there is nothing to
// play on, no mixer library or a driver that fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/SoundOutput.h"

namespace fs = std::filesystem;

namespace {

// The log lines written while it lives, without their "[frame N] ".
struct LogLines {
  // The process id keeps test programs running side by side out of each other's file.
  fs::path file = fs::temp_directory_path() / ("aq-sound-log-" + std::to_string(::getpid()));
  LogLines() {
    Log::SetQuiet(true);
    Log::OpenFile(file.string());
  }
  ~LogLines() {
    Log::CloseFile();
    fs::remove(file);
  }
  // Reads the file while the log still has it open, so it relies on lines reaching the file as
  // they are logged.
  std::vector<std::string> Lines() const {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("] ") + 2));
    return lines;
  }
};

// Linux lists a process's threads under /proc/self/task. The kernel cuts thread names to 15
// characters, hence the match by prefix. A thread that ends during the walk just fails to give a
// name and is passed over.
bool AThreadIsNamed(const std::string& prefix) {
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The hint is global to SDL and outlasts the returned choice; the fixture's destructor resets it
// so that the next test starts without it.
SoundOutputChoice Driver(const char* name) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);  // over SDL_AUDIODRIVER
  SoundOutputChoice choice;
  choice.driverChosen = true;
  return choice;
}

struct SoundOutputTest : ::testing::Test {
  LogLines log;
  SoundOutputTest() { Assets::SetRoot(AQ_ASSETS_DIR); }
  ~SoundOutputTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

  // The mixer's own functions, for asking it directly what it plays instead of trusting the
  // output's account. EXPECT is used because ASSERT cannot stand in a function that returns a
  // value.
  static const MixerLibrary& Mix() {
    std::string why;
    const MixerLibrary* mix = MixerLibrary::Load(why);
    EXPECT_NE(mix, nullptr) << why;
    return *mix;
  }
};

TEST_F(SoundOutputTest, TheMusicIsStreamedNotDecodedAsAChunk) {
  auto output = OpenSoundOutput(Driver("dummy"));
  // OpenSoundOutput returns an output either way; only its type tells whether a device was opened.
  // The tests of silence use the same cast and expect null.
  auto* mixer = dynamic_cast<MixerAudio*>(output.get());
  ASSERT_NE(mixer, nullptr) << log.Lines().back();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"audio: dummy driver, 44100 Hz, 2 channels"}));
  mixer->LoadClip("music", true);
  mixer->Play(1, "music", 1, true, true);
  EXPECT_TRUE(mixer->IsPlaying(1));
  EXPECT_EQ(Mix().PlayingMusic(), 1);
  // -1 asks for the number of channels playing, over all of them.
  EXPECT_EQ(Mix().Playing(-1), 0);  // no channel holds it
  mixer->Stop(1);
  EXPECT_FALSE(mixer->IsPlaying(1));
  EXPECT_EQ(Mix().PlayingMusic(), 0);
}

TEST_F(SoundOutputTest, TheDevicePausesWhileNothingPlaysAndAPlayResumesIt) {
  auto output = OpenSoundOutput(Driver("dummy"));
  auto* mixer = dynamic_cast<MixerAudio*>(output.get());
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(mixer->Device(), 0u);
  auto status = [&] { return SDL_GetAudioDeviceStatus(mixer->Device()); };
  EXPECT_EQ(status(), SDL_AUDIO_PAUSED);  // open, nothing asked yet

  mixer->Play(1, "music", 1, true, true);
  EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
  mixer->SetListenerEnabled(false);  // muted music still plays on
  mixer->FrameEnded();
  EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
  mixer->SetListenerEnabled(true);
  // Stop pauses the device by itself, with no FrameEnded in between. A cue that runs out has
  // nobody to call Stop, so that pause is left to FrameEnded.
  mixer->Stop(1);  // the music switched off
  EXPECT_EQ(status(), SDL_AUDIO_PAUSED);

  mixer->PlayOneShot("touched", 1);
  EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
  mixer->FrameEnded();
  EXPECT_EQ(status(), SDL_AUDIO_PLAYING);  // still sounding
  // The cue ends by itself; the next frame's end finds the silence.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The cue plays out in real time on the mixer's side, so this polls. The deadline turns a cue
  // that never ends into a failure instead of a hang.
  while (Mix().Playing(-1) > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Mix().Playing(-1), 0);
  mixer->FrameEnded();
  EXPECT_EQ(status(), SDL_AUDIO_PAUSED);
}

TEST_F(SoundOutputTest, WithNothingToPlayOnNothingOpensAndOneLineSaysSo) {
  SoundOutputChoice silent;  // no driver chosen
  // With no driver chosen, the probe's answers decide; both have to be false here, whatever the
  // machine has.
  silent.probe.soundCard = silent.probe.soundServer = false;
  auto output = OpenSoundOutput(silent);
  EXPECT_EQ(dynamic_cast<MixerAudio*>(output.get()), nullptr);
  // Checks that SDL's audio was not started at all, which is more than having no device open.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(AThreadIsNamed("SDLAudio"));
  // The silent output still counts what it is asked to play, so callers and tests see the same
  // numbers with or without sound.
  output->Play(1, "music", 1, true, true);
  output->PlayOneShot("coin", 1);
  EXPECT_EQ(output->PlayCounts().at("music"), 1);
  EXPECT_EQ(output->OneShotCounts().at("coin"), 1);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"audio: no sound card; playing silently"}));
}

TEST_F(SoundOutputTest, AMixerLibraryThatCannotBeLoadedGivesOneLineAndSilence) {
  if (!MixerLibrary::LoadedAtRunTime()) GTEST_SKIP() << "this build links SDL_mixer";
  struct Case {
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"libSDL2_mixer-gone.so.0", "libSDL2_mixer-gone.so.0"},
      {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.so.0: it has no Mix_OpenAudio"},  // a library, but not the mixer
  };
  for (const auto& c : cases) {
    // Has the same path as the fixture's log, since the process is the same. It takes over the
    // file and removes it after each case, so each starts with an empty log, and only this object
    // is to be read here.
    LogLines lines;
    SoundOutputChoice choice = Driver("dummy");
    choice.mixerLibrary = c.file;
    auto output = OpenSoundOutput(choice);
    EXPECT_EQ(dynamic_cast<MixerAudio*>(output.get()), nullptr) << c.file;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << c.file;
    output->PlayOneShot("coin", 1);
    EXPECT_EQ(output->OneShotCounts().at("coin"), 1);
    const auto logged = lines.Lines();
    ASSERT_EQ(logged.size(), 1u) << c.file;
    EXPECT_EQ(logged[0].rfind("warning: audio: cannot load SDL_mixer (", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find(c.why), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("; playing silently"), std::string::npos) << logged[0];
  }
}

// Needs a machine where ALSA cannot open a device; elsewhere it is skipped. The inner block
// destroys the output first, so the checks after it see what is left once it is gone: neither
// SDL's audio nor the thread ALSA's driver starts to watch for devices.
TEST_F(SoundOutputTest, ADriverThatFailsToOpenGivesSilenceAndIsShutDown) {
  {
    auto output = OpenSoundOutput(Driver("alsa"));
    if (dynamic_cast<MixerAudio*>(output.get())) GTEST_SKIP() << "ALSA plays on this machine";
    const auto logged = log.Lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("audio: no device (", 0), 0u) << logged[0];
    output->PlayOneShot("coin", 1);
    EXPECT_EQ(output->OneShotCounts().at("coin"), 1);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(AThreadIsNamed("SDLHotplugALSA"));
}

}  // namespace
