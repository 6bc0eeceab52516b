// A picture resting at a quarter turn (drawn from a turned copy of its raster)
// is exactly the straight picture with its pixels moved round the centre.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Assets.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

// Draws one sprite straight and then turned through the headless backend, reads both frames back
// and compares them pixel by pixel. Each case pairs the angle given to the renderer with the same
// turn counted clockwise, which picks the index mapping. No difference is tolerated, so blending
// or a shifted pixel fails it.
struct QuarterCase {
  float rotationDeg;  // counter-clockwise
  int clockwise;      // quarter turns
};

class QuarterTurn : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(QuarterTurn, MovesEveryPixelOfTheStraightPictureRoundItsCentre) {
  Assets::SetRoot(AQ_ASSETS_DIR);
  HeadlessBackend backend;
  Renderer& r = backend.GetRenderer();
  auto draw = [&](float rotation, std::vector<uint8_t>& frame) {
    r.Clear({0, 0, 0, 1});
    r.DrawSprite("tile_angle", {360, 640}, {120, 120}, rotation, {1, 1, 1, 1}, 1.f, false);
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadFrame(frame, w, h));
  };
  std::vector<uint8_t> straight, turned;
  draw(0, straight);
  draw(GetParam().rotationDeg, turned);
  // The sprite's top-left corner: centre (360, 640) less half the 120 pixel side.
  const int n = 120, left = 300, top = 580;
  int differ = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int sx = x, sy = y;
      // One clockwise turn: target (119, 0), the top-right corner, reads straight (0, 0), the old
      // top-left.
      if (GetParam().clockwise == 1) sx = y, sy = n - 1 - x;
      if (GetParam().clockwise == 2) sx = n - 1 - x, sy = n - 1 - y;
      if (GetParam().clockwise == 3) sx = n - 1 - y, sy = x;
      const size_t at = (static_cast<size_t>(top + y) * 720 + static_cast<size_t>(left + x)) * 3;
      const size_t from = (static_cast<size_t>(top + sy) * 720 + static_cast<size_t>(left + sx)) * 3;
      differ += std::memcmp(&turned[at], &straight[from], 3) != 0;
    }
  EXPECT_EQ(differ, 0);
}

// 450 is 360 + 90, so it shares the mapping of 90.
INSTANTIATE_TEST_SUITE_P(Turns, QuarterTurn,
                         ::testing::Values(QuarterCase{90, 3}, QuarterCase{180, 2}, QuarterCase{270, 1},
                                           QuarterCase{-90, 1}, QuarterCase{450, 3}));

}  // namespace
