// A picture turned by whole steps (drawn from a copy turned once) looks as
// SDL's own turn of it would: the same place, the same coverage, within the
// small difference of two filters.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Assets.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

class TurnStep : public ::testing::TestWithParam<float> {};

TEST_P(TurnStep, ComesOutAsSdlsOwnTurnOfThePicture) {
  Assets::SetRoot(AQ_ASSETS_DIR);
  // Filtered as the window filters (the headless frame resizes and turns
  // without): the hint counts as each picture is made, so it stays for the test.
  struct WindowFilter {
    WindowFilter() { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); }
    ~WindowFilter() { SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY); }
  } filter;
  HeadlessBackend backend;
  Renderer& r = backend.GetRenderer();
  auto draw = [&](float rotation, std::vector<uint8_t>& frame) {
    r.Clear({0, 0, 0, 1});
    r.DrawSprite("particle_star", {360, 640}, {60, 60}, rotation, Color::Hex(0xffd166, 0.8f), 1.f, false);
    int w = 0, h = 0;
    ASSERT_TRUE(backend.ReadFrame(frame, w, h));
  };
  std::vector<uint8_t> stepped, sdl;
  draw(GetParam(), stepped);
  draw(GetParam() + 0.003f, sdl);  // off the steps: turned by SDL
  long long sum = 0, litStepped = 0, litSdl = 0;
  int worst = 0;
  for (int y = 590; y < 690; ++y)
    for (int x = 310; x < 410; ++x)
      for (int k = 0; k < 3; ++k) {
        const size_t i = (static_cast<size_t>(y) * 720 + static_cast<size_t>(x)) * 3 + static_cast<size_t>(k);
        const int d = std::abs(stepped[i] - sdl[i]);
        sum += d;
        worst = std::max(worst, d);
        litStepped += stepped[i];
        litSdl += sdl[i];
      }
  EXPECT_LT(static_cast<double>(sum) / (100 * 100 * 3), 2.0) << "mean difference of a channel";
  EXPECT_LT(worst, 96);
  EXPECT_NEAR(static_cast<double>(litStepped) / static_cast<double>(litSdl), 1.0, 0.03) << "as much light";
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnStep, ::testing::Values(6.f, 30.f, 45.f, -72.f, 144.f, 300.f));

}  // namespace
