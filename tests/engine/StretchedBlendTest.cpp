// A picture, tinted or not, drawn at a size other than its raster's comes out
// of the renderer as SDL's software renderer draws it from the same raster, onto
// either window format: whole or a part of it (a filling bar), grown or
// shrunk, inside the clip, cut by the output's edge, and resized to the
// nearest pixel, where the texture asks for that. Cut by a clip, it is that
// part of the picture drawn whole (SDL would cut it with proportions of its
// own, and a frame repainted in parts would not be the frame drawn whole).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

#include "engine/Assets.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/RasterCopies.h"
#include "engine/sdl/SvgRaster.h"

namespace {

constexpr int kW = 720, kH = 1280;

struct StretchedCase {
  const char* what;
  Uint32 window;
  float drawn;  // the size drawn; the raster is 100 x 100
  float fill;
  Color tint;
  Vec2 centre;
  SDL_Rect clip;              // empty: none
  const char* quality = "1";  // the scale quality the textures are made with: "1" linear, as the game's
  float before = 0;           // drawn first at this size, elsewhere (the stretch kept from it must not be used)
};

void PrintTo(const StretchedCase& c, std::ostream* os) {
  *os << c.what << " onto " << SDL_GetPixelFormatName(c.window);
}

class StretchedDraw : public ::testing::TestWithParam<StretchedCase> {};

SDL_Surface* Window(Uint32 format, unsigned seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
  std::mt19937 random(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = random();
  return s;
}

int RowsThatDiffer(const SDL_Surface* a, const SDL_Surface* b) {
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    differ += std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                          static_cast<const uint8_t*>(b->pixels) + y * b->pitch, kW * 4) != 0;
  return differ;
}

TEST_P(StretchedDraw, ComesOutAsSdlDrawsIt) {
  const StretchedCase& c = GetParam();
  Assets::SetRoot(AQ_ASSETS_DIR);
  const std::string quality =
      SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) ? SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY) : "0";
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, c.quality);
  SDL_Surface* ours = Window(c.window, 3);
  SDL_Surface* sdls = Window(c.window, 3);
  SDL_Surface* before = Window(c.window, 3);
  SDL_Renderer* oursSdl = SDL_CreateSoftwareRenderer(ours);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(sdls);
  ASSERT_TRUE(oursSdl && sdl);
  {
    SoftwareRenderer renderer(oursSdl);
    renderer.SetOutputSurface(ours);
    renderer.SetOutputSize(kW, kH);
    renderer.Preload("guide_ring", {100, 100});  // drawn near its size, this raster is resized
    if (c.clip.w > 0)
      renderer.SetClip(RectF{static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                             static_cast<float>(c.clip.h)});
    if (c.before > 0) renderer.DrawSprite("guide_ring", {120, 120}, {c.before, c.before}, 0, c.tint, 1, false);
    renderer.DrawSprite("guide_ring", c.centre, {c.drawn, c.drawn}, 0, c.tint, c.fill, false);
    SDL_RenderFlush(oursSdl);
  }

  std::string why;
  SDL_Surface* raster = SvgRaster::Rasterise(Assets::ReadFile(Assets::SvgPath("guide_ring")), 100, 100, why);
  ASSERT_TRUE(raster) << why;
  SDL_Texture* texture =
      RasterCopies::Upload(sdl, raster->pixels, raster->pitch, 100, 100, raster->format->format, SDL_BLENDMODE_BLEND);
  ASSERT_TRUE(texture);
  auto byte = [](float v) { return static_cast<Uint8>(v * 255.f + 0.5f); };
  SDL_SetTextureColorMod(texture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
  SDL_SetTextureAlphaMod(texture, byte(c.tint.a));
  const int size = static_cast<int>(std::lround(c.drawn));
  const SDL_Rect src{0, 0, static_cast<int>(std::lround(100 * c.fill)), 100};
  const SDL_Rect dst{static_cast<int>(std::lround(c.centre.x - size / 2.f)),
                     static_cast<int>(std::lround(c.centre.y - size / 2.f)),
                     static_cast<int>(std::lround(static_cast<float>(size) * c.fill)), size};
  if (c.before > 0) {
    const int was = static_cast<int>(std::lround(c.before));
    const SDL_Rect first{static_cast<int>(std::lround(120 - was / 2.f)), static_cast<int>(std::lround(120 - was / 2.f)),
                         was, was};
    SDL_RenderCopy(sdl, texture, nullptr, &first);
  }
  SDL_RenderCopy(sdl, texture, &src, &dst);
  SDL_RenderFlush(sdl);
  if (c.clip.w > 0)  // what SDL drew whole, outside the clip as it was
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (x < c.clip.x || x >= c.clip.x + c.clip.w || y < c.clip.y || y >= c.clip.y + c.clip.h)
          static_cast<uint32_t*>(sdls->pixels)[y * sdls->pitch / 4 + x] =
              static_cast<const uint32_t*>(before->pixels)[y * before->pitch / 4 + x];

  EXPECT_EQ(RowsThatDiffer(ours, sdls), 0) << "rows that differ";
  EXPECT_GT(RowsThatDiffer(ours, before), 0) << "the ring was drawn";
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(raster);
  SDL_DestroyRenderer(sdl);
  SDL_DestroyRenderer(oursSdl);
  for (SDL_Surface* s : {ours, sdls, before}) SDL_FreeSurface(s);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality.c_str());
}

const Color kFaded{1, 1, 1, 0.45f}, kTinted{0.3f, 0.8f, 0.9f, 0.7f}, kPlain{1, 1, 1, 1};
const SDL_Rect kAround{200, 500, 300, 300}, kAcross{200, 500, 150, 300};

INSTANTIATE_TEST_SUITE_P(
    Sizes, StretchedDraw,
    ::testing::Values(
        StretchedCase{"grown, faded", SDL_PIXELFORMAT_ARGB8888, 113, 1, kFaded, {360, 640}, {}},
        StretchedCase{"grown, faded", SDL_PIXELFORMAT_RGB888, 113, 1, kFaded, {360, 640}, {}},
        StretchedCase{"shrunk, tinted, clipped around", SDL_PIXELFORMAT_ARGB8888, 85, 1, kTinted, {341, 633}, kAround},
        StretchedCase{"shrunk, tinted, clipped around", SDL_PIXELFORMAT_RGB888, 85, 1, kTinted, {341, 633}, kAround},
        StretchedCase{"part of it", SDL_PIXELFORMAT_ARGB8888, 121, 0.6f, kTinted, {360, 640}, kAround},
        StretchedCase{"part of it", SDL_PIXELFORMAT_RGB888, 121, 0.6f, kFaded, {360, 640}, {}},
        StretchedCase{"cut by the clip", SDL_PIXELFORMAT_ARGB8888, 117, 1, kTinted, {350, 640}, kAcross},
        StretchedCase{"cut by the clip", SDL_PIXELFORMAT_RGB888, 117, 1, kFaded, {350, 640}, kAcross},
        StretchedCase{"over the edge", SDL_PIXELFORMAT_RGB888, 117, 1, kFaded, {20, 1275}, {}},
        StretchedCase{"after another size", SDL_PIXELFORMAT_RGB888, 87, 1, kTinted, {360, 640}, {}, "1", 88},
        StretchedCase{"after the whole of it", SDL_PIXELFORMAT_ARGB8888, 88, 0.5f, kTinted, {360, 640}, {}, "1", 88},
        StretchedCase{"again at its size", SDL_PIXELFORMAT_ARGB8888, 88, 1, kFaded, {360, 640}, kAcross, "1", 88},
        StretchedCase{"to the nearest pixel", SDL_PIXELFORMAT_ARGB8888, 113, 1, kTinted, {360, 640}, {}, "0"},
        StretchedCase{"grown, untinted", SDL_PIXELFORMAT_ARGB8888, 113, 1, kPlain, {360, 640}, {}},
        StretchedCase{"grown, untinted", SDL_PIXELFORMAT_RGB888, 113, 1, kPlain, {360, 640}, {}},
        StretchedCase{"shrunk, untinted, part of it", SDL_PIXELFORMAT_RGB888, 85, 0.6f, kPlain, {341, 633}, kAround},
        StretchedCase{"cut by the clip, untinted", SDL_PIXELFORMAT_RGB888, 117, 1, kPlain, {350, 640}, kAcross},
        StretchedCase{"again at its size, untinted", SDL_PIXELFORMAT_ARGB8888, 88, 1, kPlain, {360, 640}, kAcross, "1",
                      88}));

}  // namespace
