// The tinted blend comes out as SDL's own modulated blend, pixel for pixel,
// for every source and target format it draws and any tint.
#include "engine/sdl/TintedBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct BlendCase {
  Uint32 source, target;
  Uint8 r, g, b, a;
};

class TintedBlendLikeSdl : public ::testing::TestWithParam<BlendCase> {};

TEST_P(TintedBlendLikeSdl, GivesTheSamePixelsAsSdlsBlit) {
  const BlendCase& c = GetParam();
  const int w = 37, h = 23;
  std::mt19937 random(7);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (auto& p : pixels) p = random();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, c.source);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.target);
  SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.target);
  ASSERT_TRUE(src && ours && sdls);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] =
          static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] = random();
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(src, c.r, c.g, c.b);
  SDL_SetSurfaceAlphaMod(src, c.a);
  const SDL_Rect clip{5, 3, 50, 40};
  SDL_SetClipRect(sdls, &clip);
  SDL_Rect at{9, -4, w, h};
  ASSERT_EQ(SDL_BlitSurface(src, nullptr, sdls, &at), 0);
  BlendTinted({pixels.data(), w, h, c.source == SDL_PIXELFORMAT_ABGR8888}, 9, -4, ours, clip, c.r, c.g, c.b, c.a);
  int differ = 0;
  for (int y = 0; y < 48; ++y)
    differ += std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                          static_cast<uint8_t*>(sdls->pixels) + y * sdls->pitch, 64 * 4) != 0;
  EXPECT_EQ(differ, 0) << "rows that differ";
  SDL_FreeSurface(src);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(sdls);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TintedBlendLikeSdl,
    ::testing::Values(BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, 255, 209, 102, 200},
                      BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 76, 201, 240, 13},
                      BlendCase{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, 127, 227, 255, 255},
                      BlendCase{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, 255, 255, 255, 90},
                      BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, 12, 0, 255, 1}));

}  // namespace
