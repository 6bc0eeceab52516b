// The tinted blend comes out as SDL's own modulated blend, pixel for pixel,
// for every source and target format it draws and any tint, and so does a
// tinted picture the renderer blends from its texture.
#include "engine/sdl/TintedBlend.h"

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

// SDL pixel formats of the picture and of the surface it lands on, then the tint as SDL takes it:
// r, g, b multiply the colour, a multiplies the alpha.
struct BlendCase {
  Uint32 source, target;
  Uint8 r, g, b, a;
};

class TintedBlendLikeSdl : public ::testing::TestWithParam<BlendCase> {};

TEST_P(TintedBlendLikeSdl, GivesTheSamePixelsAsSdlsBlit) {
  const BlendCase& c = GetParam();
  // Widths that leave every tail of a four-pixel step; rows with runs of
  // clear pixels (a drop's corners) among random ones.
  for (const int w : {1, 2, 3, 6, 37}) {
    SCOPED_TRACE("width " + std::to_string(w));
    const int h = 23;
    std::mt19937 random(7 + static_cast<unsigned>(w));
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    // Indices 0 to 4, 15 to 19 and so on lose their top byte, which is the alpha in both source
    // formats. Their colour bits stay random, so a blend that lets the colour of a clear pixel
    // through shows up as a difference.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 5) % 3 == 0 ? random() & 0x00ffffff : random();
    // The surface borrows the vector's memory rather than copying it, so both blends read the same
    // pixels and the vector has to outlive src.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, c.source);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.target);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, c.target);
    ASSERT_TRUE(src && ours && sdls);
    // One random value goes to both surfaces, so a later difference can only come from the blends.
    // Pitch is in bytes, hence the division by 4. RGB888 has an unused top byte that is filled
    // too, and it is compared like the others.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] =
            static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] = random();
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(src, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(src, c.a);
    const SDL_Rect clip{5, 3, 50, 40};
    SDL_SetClipRect(sdls, &clip);
    // Placed at y -4 under a clip that starts at y 3, the picture loses its first seven rows: row
    // 7 is the first one drawn. That makes our blend skip into the source as SDL does.
    SDL_Rect at{9, -4, w, h};
    // SDL writes the clipped rectangle back into `at`, so the call below is given the position as
    // plain numbers again.
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, sdls, &at), 0);
    BlendTinted({pixels.data(), w, h, c.source == SDL_PIXELFORMAT_ABGR8888, w}, 9, -4, ours, clip, c.r, c.g, c.b,
                c.a);
    int differ = 0;
    // Rows are compared one at a time over 64 * 4 bytes, which leaves out any padding the pitch
    // adds.
    for (int y = 0; y < 48; ++y)
      differ += std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                            static_cast<uint8_t*>(sdls->pixels) + y * sdls->pitch, 64 * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows that differ";
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
}

// The first four cases pair each source order with each target. Between them the alphas reach both
// 255 and 1, and one tint is plain white, where only the alpha changes anything.
INSTANTIATE_TEST_SUITE_P(
    Formats, TintedBlendLikeSdl,
    ::testing::Values(BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, 255, 209, 102, 200},
                      BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, 76, 201, 240, 13},
                      BlendCase{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, 127, 227, 255, 255},
                      BlendCase{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, 255, 255, 255, 90},
                      BlendCase{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, 12, 0, 255, 1}));

}  // namespace

namespace {

// The share of the picture's width that is drawn, from its left edge, and the colour it is
// multiplied by.
struct RasterCase {
  float fill;
  Color tint;
};

class TintedRaster : public ::testing::TestWithParam<RasterCase> {};

// The renderer blends a tinted picture drawn one to one from its texture's
// own pixels: the frame is the one SDL draws from the same raster.
TEST_P(TintedRaster, BlendedFromItsTextureComesOutAsSdlDrawsIt) {
  Assets::SetRoot(AQ_ASSETS_DIR);
  HeadlessBackend backend;
  Renderer& renderer = backend.GetRenderer();
  const RasterCase& c = GetParam();
  std::vector<uint8_t> under, ours;
  int w = 0, h = 0;
  renderer.Clear({0.1f, 0.2f, 0.3f, 1});
  // This edge at x 360 runs down the middle of the picture, which spans x 351 to 368, so the blend
  // meets two different backgrounds.
  renderer.DrawRect({340, 620, 20, 40}, {0.9f, 0.4f, 0.1f, 1});
  // Read before the picture is drawn: it is the background SDL draws over, and the frame that ours
  // must differ from at the end.
  ASSERT_TRUE(backend.ReadFrame(under, w, h));
  renderer.DrawSprite("particle_drop", {360, 640}, {18, 18}, 0, c.tint, c.fill, false);
  ASSERT_TRUE(backend.ReadFrame(ours, w, h));

  // Rounds to the nearest byte: 0.35 gives 89.25, plus 0.5 is 89.75, cut to 89. Another rounding
  // would tint SDL's copy slightly differently.
  auto byte = [](float v) { return static_cast<Uint8>(v * 255.f + 0.5f); };
  const std::vector<uint8_t> sdls = SdlDrawsOver(under, w, h, "particle_drop", 18, [&](SDL_Renderer* sdl, SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
    SDL_SetTextureAlphaMod(t, byte(c.tint.a));
    // A fill of 0.5 gives 9 of the 18 columns. The left edge stays at 360 - 9 = 351 whatever the
    // fill, so a part-filled picture is cut on the right and not centred anew.
    const int part = static_cast<int>(std::lround(18 * c.fill));
    const SDL_Rect src{0, 0, part, 18}, dst{351, 631, part, 18};
    SDL_RenderCopy(sdl, t, &src, &dst);
  });
  ASSERT_FALSE(sdls.empty());
  EXPECT_TRUE(ours == sdls);
  // Without this, two frames with nothing drawn on them would pass as equal.
  EXPECT_FALSE(ours == under) << "the drop was drawn";
}

INSTANTIATE_TEST_SUITE_P(Tints, TintedRaster,
                         ::testing::Values(RasterCase{1.f, Color::Hex(0x4cc9f0, 0.7f)},
                                           RasterCase{0.5f, Color::Hex(0xffd166, 1.f)},
                                           RasterCase{1.f, Color{1, 1, 1, 0.35f}}));

}  // namespace

namespace {

// A translucent rectangle filled by our own loop comes out as SDL's software
// renderer fills it: the same pixels, the same edges, the same clip.
TEST(BlendFillLikeSdl, GivesTheSamePixelsAsSdlsRendererForAnyColourAlphaClipAndPlace) {
  struct Fill {
    SDL_FRect rect;
    Uint8 r, g, b, a;
    bool clipped;
  };
  // In turn: fractional edges, a start left of and above the surface, a size below one pixel, the
  // whole surface under a smaller clip, and a clear colour running off the far edges.
  const Fill fills[] = {{{3.7f, 2.2f, 40.6f, 30.9f}, 200, 30, 90, 128, false},
                        {{-5.5f, -3.f, 30.f, 20.f}, 0, 0, 0, 160, true},
                        {{10.f, 10.f, 0.3f, 0.2f}, 255, 255, 255, 1, false},
                        {{0.f, 0.f, 64.f, 48.f}, 17, 240, 3, 254, true},
                        {{20.2f, 5.9f, 100.f, 100.f}, 90, 90, 200, 0, false}};
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    for (const Fill& f : fills) {
      std::mt19937 random(11);
      SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, format);
      SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, format);
      ASSERT_TRUE(ours && sdls);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
          static_cast<uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] =
              static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] = random();
      // BlendFill always takes a clip, so an unclipped case passes the whole surface, which is
      // what SDL's renderer is limited to anyway.
      const SDL_Rect clip = f.clipped ? SDL_Rect{5, 3, 50, 40} : SDL_Rect{0, 0, 64, 48};
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
      ASSERT_TRUE(renderer);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      if (f.clipped) SDL_RenderSetClipRect(renderer, &clip);
      SDL_SetRenderDrawColor(renderer, f.r, f.g, f.b, f.a);
      SDL_RenderFillRectF(renderer, &f.rect);
      // SDL may queue draw commands; the flush makes sure the fill is in the surface's pixels
      // before they are compared.
      SDL_RenderFlush(renderer);
      // Casting cuts towards zero: 3.7, 2.2, 40.6, 30.9 become 3, 2, 40, 30, and -5.5 becomes -5,
      // not -6. A size of 0.3 by 0.2 would become nothing, so it is raised to one pixel.
      const SDL_Rect placed{static_cast<int>(f.rect.x), static_cast<int>(f.rect.y),
                            std::max(static_cast<int>(f.rect.w), 1), std::max(static_cast<int>(f.rect.h), 1)};
      BlendFill(ours, placed, clip, f.r, f.g, f.b, f.a);
      int differ = 0;
      for (int y = 0; y < 48; ++y)
        differ += std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                              static_cast<uint8_t*>(sdls->pixels) + y * sdls->pitch, 64 * 4) != 0;
      EXPECT_EQ(differ, 0) << "rows that differ, format " << SDL_GetPixelFormatName(format) << ", alpha "
                           << int(f.a) << ", at " << f.rect.x << "," << f.rect.y;
      // The renderer draws into sdls, so it goes before the surface does.
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(ours);
      SDL_FreeSurface(sdls);
    }
}

}  // namespace
