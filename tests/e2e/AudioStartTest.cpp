// The game's sound output opens after its first frame is on screen, never
// while the first scene is built, and SDL_mixer (with the decoders it pulls
// in) is no part of the game's start.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/MixerLibrary.h"
#include "support/RunGame.h"

namespace {

// A window on SDL's dummy video driver, with SDL's dummy audio driver chosen.
int RunWithSound(GameRun& run, const std::string& args) {
  return run.Launch("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "", args, false);
}

TEST(AudioStart, TheOutputOpensAfterTheFirstFrameIsPresented) {
  GameRun built("audio-no-frame");
  ASSERT_EQ(RunWithSound(built, "--frames 0"), 0) << built.stderrText;  // the scene is built, nothing presented
  EXPECT_TRUE(built.Logged("scene: LoadingScene")) << built.log;
  EXPECT_FALSE(built.Logged("audio:")) << built.log;

  GameRun shown("audio-one-frame");
  ASSERT_EQ(RunWithSound(shown, "--frames 1"), 0) << shown.stderrText;
  EXPECT_TRUE(shown.Logged("[frame 1] audio: dummy driver, 44100 Hz, 2 channels")) << shown.log;
}

TEST(AudioStart, TheGameStartsWithoutTheMixerLibrary) {
  if (!MixerLibrary::LoadedAtRunTime()) GTEST_SKIP() << "this build links SDL_mixer";
  GameRun run("audio-libraries");
  // The dynamic loader lists what the game needs at its start, and stops there.
  run.Launch("LD_TRACE_LOADED_OBJECTS=1", "", ">" + run.Path("stdout.txt"), false);
  const std::string loaded = run.Read("stdout.txt");
  EXPECT_NE(loaded.find("libSDL2-2.0.so"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("libSDL2_mixer"), std::string::npos) << loaded;
}

}  // namespace
