// The untinted blend and copy come out as SDL's own blits of the picture,
// pixel for pixel, for both source and both target formats, clear, opaque and
// translucent pixels, any width (the last pixels of a row go as the rest),
// clipped or not; and so does an untinted picture the renderer blends or
// copies from its texture, straight, cut short or turned by a quarter.
#include "engine/sdl/PlainBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/SdlDrawsOver.h"

namespace {

// Rows of `a` and `b` (w x h) that differ.
int RowsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
  int differ = 0;
  for (int y = 0; y < a->h; ++y)
    differ += std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                          static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0;
  return differ;
}

struct Formats {
  Uint32 source, target;
};

class PlainBlendLikeSdl : public ::testing::TestWithParam<Formats> {};

TEST_P(PlainBlendLikeSdl, BlendedOrCopiedGivesTheSamePixelsAsSdlsBlitForAnyWidthAndClip) {
  const Formats& f = GetParam();
  struct Place {
    int w, h, x, y;
    bool clipped;
  };
  const Place places[] = {{1, 1, 7, 5, false},   {3, 2, 0, 0, false},   {5, 7, 59, 41, false}, {17, 9, 20, 30, false},
                          {37, 23, 9, -4, true}, {17, 5, 1, 4, true},   {3, 9, 54, 2, true},   {5, 3, -2, 44, false},
                          {64, 48, 0, 0, true},  {1, 30, 30, 10, true}, {70, 50, -3, -1, false}};
  std::mt19937 random(5);
  for (const bool copied : {false, true})
  for (const Place& p : places) {
    // A quarter of the pixels clear, a quarter opaque, the rest in between.
    std::vector<uint32_t> pixels(static_cast<size_t>(p.w) * p.h);
    for (auto& px : pixels) {
      const uint32_t kind = random() % 4;
      px = (random() & 0xffffff) | (kind == 0 ? 0u : kind == 1 ? 0xff000000u : random() & 0xff000000u);
    }
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), p.w, p.h, 32, p.w * 4, f.source);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, f.target);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, f.target);
    ASSERT_TRUE(src && ours && sdls);
    if (!CanBlendPlainOnto(ours)) GTEST_SKIP() << "SDL's blitter is not known here";
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] =
            static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] = random();
    SDL_SetSurfaceBlendMode(src, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect clip = p.clipped ? SDL_Rect{5, 3, 50, 40} : SDL_Rect{0, 0, 64, 48};
    SDL_SetClipRect(sdls, &clip);
    SDL_Rect at{p.x, p.y, p.w, p.h};
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, sdls, &at), 0);
    const TintedPicture picture{pixels.data(), p.w, p.h, f.source == SDL_PIXELFORMAT_ABGR8888, p.w};
    (copied ? CopyPlain : BlendPlain)(picture, p.x, p.y, ours, clip);
    EXPECT_EQ(RowsThatDiffer(ours, sdls), 0) << "rows that differ, " << (copied ? "copied " : "blended ") << p.w << "x"
                                             << p.h << " at " << p.x << "," << p.y << (p.clipped ? ", clipped" : "");
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PlainBlendLikeSdl,
                         ::testing::Values(Formats{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},
                                           Formats{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
                                           Formats{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888},
                                           Formats{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}));

}  // namespace

namespace {

struct DrawCase {
  const char* what;
  float rotationDeg;  // counter-clockwise
  float fill;
  bool clipped;
  bool opaque = false;  // copied, not blended
};

class PlainRaster : public ::testing::TestWithParam<DrawCase> {};

// The renderer blends (or copies) an untinted picture drawn one to one from
// its texture's own pixels (a quarter-turned one from its turned copy): the
// frame is the one SDL's software renderer draws from the same raster.
TEST_P(PlainRaster, BlendedOrCopiedFromItsTextureComesOutAsSdlDrawsIt) {
  const DrawCase& c = GetParam();
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  const bool known = CanBlendPlainOnto(argb);
  SDL_FreeSurface(argb);
  if (!known) GTEST_SKIP() << "SDL's blitter is not known here";
  Assets::SetRoot(AQ_ASSETS_DIR);
  HeadlessBackend backend;
  Renderer& renderer = backend.GetRenderer();
  std::vector<uint8_t> under, ours;
  int w = 0, h = 0;
  renderer.Clear({0.1f, 0.2f, 0.3f, 1});
  renderer.DrawRect({330, 600, 30, 90}, {0.9f, 0.4f, 0.1f, 1});
  ASSERT_TRUE(backend.ReadFrame(under, w, h));
  const SDL_Rect clip{290, 570, 70, 50};
  if (c.clipped) renderer.SetClip(RectF{290, 570, 70, 50});
  renderer.DrawSprite("tile_angle", {360, 640}, {120, 120}, c.rotationDeg, {1, 1, 1, 1}, c.fill, c.opaque);
  ASSERT_TRUE(backend.ReadFrame(ours, w, h));

  const std::vector<uint8_t> sdls = SdlDrawsOver(under, w, h, "tile_angle", 120, [&](SDL_Renderer* sdl, SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (c.clipped) SDL_RenderSetClipRect(sdl, &clip);
    const int part = static_cast<int>(std::lround(120 * c.fill));
    const SDL_Rect src{0, 0, part, 120}, dst{300, 580, part, 120};
    SDL_RenderCopyEx(sdl, t, &src, &dst, -c.rotationDeg, nullptr, SDL_FLIP_NONE);
  });
  ASSERT_FALSE(sdls.empty());
  EXPECT_TRUE(ours == sdls) << c.what;
  EXPECT_FALSE(ours == under) << c.what << ": the tile was drawn";
}

INSTANTIATE_TEST_SUITE_P(Draws, PlainRaster,
                         ::testing::Values(DrawCase{"straight", 0, 1.f, false}, DrawCase{"cut short", 0, 0.4f, false},
                                           DrawCase{"clipped", 0, 1.f, true},
                                           DrawCase{"a quarter turned", 90, 1.f, false},
                                           DrawCase{"half turned and clipped", 180, 1.f, true},
                                           DrawCase{"copied", 0, 1.f, false, true},
                                           DrawCase{"copied, cut short and clipped", 0, 0.6f, true, true}));

}  // namespace
