// Our bilinear resize gives SDL's own pixels (SDL_SoftStretchLinear), up and
// down, at the edges of a pixel or two, at odd sizes and the growing ring's,
// in both picture formats, from a whole picture or a part of one.
#include "engine/sdl/LinearStretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct StretchCase {
  int sw, sh, w, h;
  SDL_Rect part;  // of a picture of sw x sh; empty: the whole of it
};

// clang-format off
const StretchCase kStretches[] = {
    {100, 100, 65, 65, {}},    {100, 100, 77, 77, {}},   {100, 100, 100, 100, {}}, {100, 100, 113, 113, {}},
    {100, 100, 130, 130, {}},  {1, 1, 5, 3, {}},         {2, 2, 1, 1, {}},         {1, 7, 9, 2, {}},
    {7, 1, 3, 4, {}},          {2, 3, 7, 11, {}},        {37, 23, 64, 48, {}},     {64, 48, 37, 23, {}},
    {13, 200, 130, 20, {}},    {3, 3, 300, 3, {}},       {255, 129, 127, 257, {}}, {117, 117, 4, 2, {}},
    {120, 40, 55, 40, {0, 0, 60, 40}}, {50, 30, 21, 17, {7, 3, 9, 20}}, {40, 40, 1, 40, {0, 0, 1, 40}},
};
// clang-format on

TEST(LinearStretchLikeSdl, GivesSdlsPixelsForEverySizeAndFormat) {
  ASSERT_TRUE(LinearStretch::Available()) << "SDL resizes with SSE2 on this machine";
  LinearStretch stretch;  // one for them all: its rows are reused
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
    for (const StretchCase& c : kStretches) {
      std::mt19937 random(static_cast<unsigned>(c.sw * 131 + c.w));
      std::vector<uint32_t> pixels(static_cast<size_t>(c.sw) * c.sh);
      for (auto& p : pixels) p = random();
      const SDL_Rect part = c.part.w > 0 ? c.part : SDL_Rect{0, 0, c.sw, c.sh};
      SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.sw, c.sh, 32, c.sw * 4, format);
      SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, format);
      ASSERT_TRUE(src && sdls);
      ASSERT_EQ(SDL_SoftStretchLinear(src, &part, sdls, nullptr), 0) << SDL_GetError();

      std::vector<uint32_t> ours(static_cast<size_t>(c.w) * c.h, 0);
      const TintedPicture from{pixels.data() + static_cast<size_t>(part.y) * c.sw + part.x, part.w, part.h,
                               format == SDL_PIXELFORMAT_ABGR8888, c.sw};
      ASSERT_TRUE(stretch.Into(from, c.w, c.h, ours.data()));
      int differ = 0;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          differ += ours[static_cast<size_t>(y) * c.w + x] !=
                    static_cast<const uint32_t*>(sdls->pixels)[static_cast<size_t>(y) * sdls->pitch / 4 + x];
      EXPECT_EQ(differ, 0) << "pixels that differ, " << part.w << "x" << part.h << " to " << c.w << "x" << c.h << " in "
                           << SDL_GetPixelFormatName(format);
      // And a band of rows at a time, each into the start of the buffer.
      std::vector<uint32_t> band(static_cast<size_t>(c.w) * 3);
      for (int top = 0; top < c.h; top += 3) {
        const int rows = std::min(3, c.h - top);
        ASSERT_TRUE(stretch.Into(from, c.w, c.h, band.data(), top, rows));
        EXPECT_TRUE(std::equal(band.begin(), band.begin() + static_cast<ptrdiff_t>(rows) * c.w,
                               ours.begin() + static_cast<ptrdiff_t>(top) * c.w))
            << "rows from " << top << ", " << c.w << "x" << c.h;
      }
      SDL_FreeSurface(src);
      SDL_FreeSurface(sdls);
    }
}

TEST(LinearStretchLikeSdl, SaysItCantForASideOutOfRange) {
  LinearStretch stretch;
  uint32_t pixel = 0, out[2] = {7, 7};
  EXPECT_FALSE(stretch.Into({&pixel, 1, 1, false, 1}, 0, 2, out));
  EXPECT_FALSE(stretch.Into({&pixel, 0, 1, false, 1}, 2, 1, out));
  EXPECT_FALSE(stretch.Into({&pixel, 1, 1, false, 1}, LinearStretch::kMaxSide + 1, 1, out));
  EXPECT_FALSE(stretch.Into({&pixel, 1, 1, false, 1}, 1, 2, out, 1, 2)) << "rows past the bottom";
  EXPECT_EQ(out[0], 7u) << "left untouched";
}

}  // namespace
