// The game binary and its raster cache: a launch that finds every picture in
// the cache draws the same frame without ever loading SDL_image (the binary
// does not even name it), and a picture that must be rasterised while the
// library can't be loaded is a broken asset naming the picture and the reason.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "support/RunGame.h"

namespace {

const std::string kArgs = "--ads fill=0 --seed 3 --scene Game --pack beginner --level 1 --frames 3";
// Where no library is: with it, any load of SDL_image fails.
const std::string kNoLibrary = "SDL_AUDIODRIVER=dummy AQ_IMAGE_LIBRARY=/nowhere/libSDL2_image.so";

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

}  // namespace
