// The game's sound output opens after its first frame is on screen, never
// while the first scene is built, and SDL_mixer (with the decoders it pulls
// in) is no part of the game's start. The music streams from its WAV when
// there is one (the build makes it), from its Ogg when there is only that.
#include <gtest/gtest.h>

#include <filesystem>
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

// An assets folder with the sounds as given (copies of the source's), and the
// folder the build made beside the game: the stream the log names.
TEST(AudioStart, TheMusicStreamsFromItsWavBeforeItsOgg) {
  namespace fs = std::filesystem;
  const fs::path source = AQ_ASSETS_DIR;
  const fs::path built = fs::path(AQUEDUCT_EXE).parent_path() / "generated-assets";
  ASSERT_TRUE(fs::exists(built / "sounds/music.wav")) << "the build made no music.wav in " << built;
  ASSERT_TRUE(fs::exists(source / "sounds/music.ogg"));
  struct Case {
    const char* what;
    bool given;  // --assets with a copy of the sounds; else the game finds its own
    bool withWav;
    std::string streamed;  // the file the log names
  };
  const Case cases[] = {
      {"WAV and Ogg", true, true, "sounds/music.wav"},
      {"only the Ogg", true, false, "sounds/music.ogg"},
      {"the game's own, the build's WAV first", false, false, (built / "sounds/music.wav").string()},
  };
  for (const Case& c : cases) {
    GameRun run("audio-music");
    std::string args = "--frames 5";
    const fs::path assets = run.dir / "assets";
    if (c.given) {
      fs::create_directories(assets / "sounds");
      for (const char* dir : {"svg", "config"}) fs::create_directory_symlink(source / dir, assets / dir);
      for (const auto& sound : fs::directory_iterator(source / "sounds"))
        fs::copy_file(sound.path(), assets / "sounds" / sound.path().filename());
      if (c.withWav) fs::copy_file(built / "sounds/music.wav", assets / "sounds/music.wav");
      args += " --assets " + assets.string();
    }
    ASSERT_EQ(RunWithSound(run, args), 0) << c.what << "\n" << run.stderrText;
    const std::string expected = c.given ? (assets / c.streamed).string() : c.streamed;
    EXPECT_TRUE(run.Logged("stream: music from " + expected + "\n")) << c.what << "\n" << run.log;
  }
}

}  // namespace
