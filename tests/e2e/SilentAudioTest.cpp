// A machine without a sound card: the game plays on silently, says so once in
// its log, lets no audio library chatter on stderr, and opens nothing for
// sound: no audio thread runs and SDL_mixer is never loaded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/SoundOutputProbe.h"
#include "support/RunGame.h"

namespace {

int LinesWith(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
  return n;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SilentAudio, WithoutASoundCardOneLogLineAndNoAlsaErrors) {
  if (SoundOutputProbe::OfThisMachine().CanPlay()) GTEST_SKIP() << "this machine has a sound card or server";
  GameRun run("silent-audio");
  ASSERT_EQ(run.RunInWindow("--scene Home --frames 10", false), 0) << run.stderrText;
  EXPECT_EQ(LinesWith(run.stderrText, "ALSA"), 0) << run.stderrText;
  EXPECT_EQ(LinesWith(run.log, "playing silently"), 1) << run.log;
  EXPECT_EQ(LinesWith(run.log, "audio:"), 1) << run.log;
  EXPECT_TRUE(run.Logged("scene: Home"));
}

// The game on the home screen, its music on, well after its sound output
// would have opened: no thread of it is SDL's audio thread, and no SDL_mixer
// is mapped into it (where the build loads it at run time).
TEST(SilentAudio, WithoutASoundCardNoAudioThreadRunsAndNoMixerIsLoaded) {
  if (SoundOutputProbe::OfThisMachine().CanPlay()) GTEST_SKIP() << "this machine has a sound card or server";
  GameRun run("silent-running");
  const std::string data = run.Path("data"), logFile = run.Path("log.txt");
  // env runs the game in its own place: the child's pid is the game's.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl("/usr/bin/env", "env", "-u", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER=dummy", AQUEDUCT_EXE, "--scene", "Home",
            "--data-dir", data.c_str(), "--log", logFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The line is logged when the sound output would open, after the first frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!run.Logged("audio:") && std::chrono::steady_clock::now() < deadline) {
    run.log = run.Read("log.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // some frames after it
  const std::filesystem::path proc = "/proc/" + std::to_string(pid);
  std::string threads;
  for (const auto& task : std::filesystem::directory_iterator(proc / "task")) threads += ReadAll(task.path() / "comm");
  const std::string maps = ReadAll(proc / "maps");
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);

  EXPECT_TRUE(run.Logged("audio: no sound card; playing silently")) << run.log;
  EXPECT_EQ(threads.find("SDLAudio"), std::string::npos) << threads;
  if (MixerLibrary::LoadedAtRunTime()) {
    EXPECT_EQ(maps.find("libSDL2_mixer"), std::string::npos);
  }
}

}  // namespace
