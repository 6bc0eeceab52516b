// The game binary and its raster cache: a launch that finds every picture in
// the cache draws the same frame without ever loading SDL_image (the binary
// does not even name it), a picture that must be rasterised while the
// library can't be loaded is a broken asset naming the picture and the
// reason, and an idle window warms the cache for the scenes it is not on.
#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <string>

#include "support/RunGame.h"
#if __has_include(<X11/Xlib.h>)
#include "support/PrivateXServer.h"
#endif

namespace {

const std::string kArgs = "--ads fill=0 --seed 3 --scene Game --pack beginner --level 1 --frames 3";
// Where no library is: with it, any load of SDL_image fails.
const std::string kNoLibrary = "SDL_AUDIODRIVER=dummy AQ_IMAGE_LIBRARY=/nowhere/libSDL2_image.so";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(WarmCacheLaunch, FindsEveryPictureInTheCacheDrawsTheSameFrameAndNeverLoadsSdlImage) {
  if (!AQ_LAZY_IMAGE) GTEST_SKIP() << "SDL2_image is linked in (AQ_LAZY_IMAGE=OFF)";
  FILE* pipe = ::popen(("readelf -d " + std::string(AQUEDUCT_EXE) + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string dynamic;
  for (char buffer[4096]; size_t n = std::fread(buffer, 1, sizeof buffer, pipe);) dynamic.append(buffer, n);
  ::pclose(pipe);
  if (dynamic.find("NEEDED") != std::string::npos) {  // readelf is there
    EXPECT_EQ(dynamic.find("libSDL2_image"), std::string::npos) << dynamic;
  }

  GameRun run("warm-cache");
  ASSERT_EQ(run.Run(kArgs + " --screenshot " + run.Path("cold.png"), false), 0) << run.stderrText;
  EXPECT_TRUE(run.Logged("image library: loaded")) << run.log;
  EXPECT_TRUE(run.Logged("picture: rasterised board at")) << run.log;

  ASSERT_EQ(run.Launch(kNoLibrary, "--headless", kArgs + " --screenshot " + run.Path("warm.png"), false), 0)
      << run.stderrText;
  EXPECT_FALSE(run.Logged("image library:")) << run.log;
  EXPECT_FALSE(run.Logged("picture: rasterised")) << run.log;
  EXPECT_FALSE(run.Logged("raster cache: " + run.Path("cache") + "/")) << "no entry refused\n" << run.log;
  EXPECT_TRUE(run.Read("warm.png") == run.Read("cold.png")) << "the same frame";
}

TEST(WarmCacheLaunch, APictureToRasteriseWithoutTheLibraryIsABrokenAssetNamingItAndTheReason) {
  if (!AQ_LAZY_IMAGE) GTEST_SKIP() << "SDL2_image is linked in (AQ_LAZY_IMAGE=OFF)";
  GameRun run("no-image-library");
  EXPECT_EQ(run.Launch(kNoLibrary, "--headless", kArgs + " --screenshot " + run.Path("x.png"), false), 1);
  EXPECT_NE(run.stderrText.find("aqueduct: missing or broken asset: " + std::string(AQ_ASSETS_DIR) + "/svg/"),
            std::string::npos)
      << run.stderrText;
  const size_t reason = run.stderrText.find(".svg: cannot load SDL2_image (");
  ASSERT_NE(reason, std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("/nowhere/libSDL2_image.so", reason), std::string::npos) << run.stderrText;
}

// The board's scene at 720 x 1280 teaches the cache's scene index what it
// draws; a window of 540 x 960 on the home screen, left idle, then warms the
// board's pictures at that size, so the board's scene drawn at that size
// finds them all.
TEST(WarmCacheLaunch, AnIdleWindowWarmsTheCacheForAnotherScene) {
  GameRun run("warm-idle");
  ASSERT_EQ(run.Run(kArgs, false), 0) << run.stderrText;
  ASSERT_EQ(run.RunInWindowUntil("--ads fill=0 --scene Home --window 540x960",
                                 "raster cache: the other scenes' pictures are all in the cache at 540x960"),
            0)
      << run.stderrText;
  EXPECT_TRUE(run.Logged("raster cache: warmed board at 446x594 for Game")) << run.log;
  EXPECT_FALSE(run.Logged("picture: rasterised board")) << "no board is drawn at home\n" << run.log;

  ASSERT_EQ(run.Run(kArgs + " --scale 0.75", false), 0) << run.stderrText;
  EXPECT_FALSE(run.Logged("picture: rasterised")) << run.log;
}

// Without SDL_image the warming stops, once and quietly: the pictures are not
// to blame, so the scene index keeps them.
TEST(WarmCacheLaunch, WithoutTheImageLibraryWarmingStopsOnceAndTheIndexKeepsEveryPicture) {
  if (!AQ_LAZY_IMAGE) GTEST_SKIP() << "SDL2_image is linked in (AQ_LAZY_IMAGE=OFF)";
  namespace fs = std::filesystem;
  GameRun run("warm-no-library");
  ASSERT_EQ(run.Run(kArgs, false), 0) << run.stderrText;
  const std::string home = "--ads fill=0 --scene Home --window 540x960";
  ASSERT_EQ(run.RunInWindowUntil(home, "raster cache: the other scenes' pictures are all in the cache"), 0)
      << run.stderrText;
  // The home screen's pictures are all there, the board at this size no more.
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(run.Path("cache")))
    if (entry.path().filename().string().rfind("board-446x594-", 0) == 0) removed += fs::remove(entry.path());
  ASSERT_EQ(removed, 1);

  ASSERT_EQ(run.RunInWindowUntil(home, "raster cache: not warming", "AQ_IMAGE_LIBRARY=/nowhere/libSDL2_image.so"), 0)
      << run.stderrText;
  EXPECT_EQ(Count(run.log, "raster cache: not warming other scenes' pictures: cannot load SDL2_image"), 1) << run.log;
  EXPECT_FALSE(run.Logged("cannot warm")) << run.log;
  const std::string index = run.Read("cache/scenes.json");
  EXPECT_NE(index.find("[\"board\","), std::string::npos) << index;
}

}  // namespace

#if __has_include(<X11/Xlib.h>)
// In a real window (a private X server), where the board's frames are
// repainted in parts and its turned pictures are looked at as well, a warm
// start still never loads SDL_image: every picture it looks at, drawn or
// only measured, is in the cache after a first start.
TEST(WarmCacheLaunch, InARealWindowTheBoardNeverLoadsSdlImageOnAWarmStart) {
  if (!AQ_LAZY_IMAGE) GTEST_SKIP() << "SDL2_image is linked in (AQ_LAZY_IMAGE=OFF)";
  PrivateXServer server;
  if (!server.Running()) GTEST_SKIP() << "no Xvfb to start";
  GameRun run("warm-window");
  const std::string window = "env -u SDL_VIDEODRIVER DISPLAY=" + server.Name() + " SDL_AUDIODRIVER=dummy";
  // 90 frames: the tiles turn into place and the water runs out of the open end.
  const std::string args = "--ads fill=0 --seed 3 --scene Game --pack beginner --level 1 --frames 90 --window 360x640";
  ASSERT_EQ(run.Launch(window, "", args, false), 0) << run.stderrText;
  EXPECT_TRUE(run.Logged("present: small parts to X")) << "repainted in parts\n" << run.log;
  // With the library there to load: a picture it is asked for without its
  // drawing (a probe) fails silently without it.
  ASSERT_EQ(run.Launch(window, "", args, false), 0) << run.stderrText;
  EXPECT_FALSE(run.Logged("image library:")) << run.log;
  EXPECT_FALSE(run.Logged("picture: rasterised")) << run.log;
}
#endif
