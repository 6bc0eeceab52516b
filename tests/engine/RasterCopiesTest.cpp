// Each picture is held once: rasterised at the size and proportions it is
// drawn at, so it is copied one to one from its raster; only a turn makes a
// copy, and a copy is its texture alone, its pixels held once.
#include <gtest/gtest.h>
#include <malloc.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Hash64.h"
#include "engine/RasterCache.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/RasterCopies.h"
#include "engine/sdl/SvgRaster.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

// One SVG text and the text SizedTo must make of it; an empty `sized` means SizedTo must give no
// text at all, not the input back.
struct SizedCase {
  const char* what;
  const char* svg;
  std::optional<std::string> sized;  // at 30 x 20
};

class SizedSvg : public ::testing::TestWithParam<SizedCase> {};

TEST_P(SizedSvg, SetsTheRootToTheSizeAndToFillIt) {
  EXPECT_EQ(SvgRaster::SizedTo(GetParam().svg, 30, 20), GetParam().sized) << GetParam().what;
}

// In each expected text the new width, height and preserveAspectRatio stand at the end of the
// root's attributes, before its '>' or '/>', and the root's old ones are gone. Only whole
// attribute names of the root count: stroke-width and the width of the rect inside stay as they
// were. A root without a view box gets one from its own size, the unit and kind of quote dropped,
// so width='64px' height="32" becomes viewBox="0 0 64 32"; with neither there is nothing to scale
// from and the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizedSvg,
    ::testing::Values(
        SizedCase{"its size replaced, the rest kept",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="440" height="120" viewBox="0 0 440 120">)"
                  R"(<rect stroke-width="4" width="9"/></svg>)",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 440 120" width="30" height="20" )"
                  R"(preserveAspectRatio="none"><rect stroke-width="4" width="9"/></svg>)"},
        SizedCase{"a view box made of its own size", R"(<svg width='64px' height="32"></svg>)",
                  R"(<svg viewBox="0 0 64 32" width="30" height="20" preserveAspectRatio="none"></svg>)"},
        SizedCase{"its own way of keeping proportions replaced",
                  "<svg\n viewBox=\"0 0 10 10\"\tpreserveAspectRatio=\"xMidYMid meet\">",
                  R"(<svg viewBox="0 0 10 10" width="30" height="20" preserveAspectRatio="none">)"},
        SizedCase{"after a declaration and a comment naming it, a '>' in a value, a root closed at once",
                  R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg viewBox="0 0 1 1" data-x="a>b"/>)",
                  R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg viewBox="0 0 1 1" data-x="a>b" )"
                  R"(width="30" height="20" preserveAspectRatio="none"/>)"},
        SizedCase{"neither a view box nor a size", "<svg><rect/></svg>", std::nullopt},
        SizedCase{"no root element", "<svgx viewBox=\"0 0 1 1\"></svgx>", std::nullopt},
        SizedCase{"a root never closed", "<svg viewBox=\"0 0 1 1\" width=\"4", std::nullopt}));

// One picture drawn twice, first upright and then at `rotationDeg`; `copies` is how many copies
// the renderer may hold after both draws.
struct DrawCase {
  const char* what;
  const char* sprite;
  Vec2 size;
  float rotationDeg;
  Color tint;
  bool opaque;
  size_t copies;
};

class OneCopy : public ::testing::TestWithParam<DrawCase> {};

TEST_P(OneCopy, APictureIsDrawnFromItsRasterAtItsSizeAndOnlyATurnMakesACopy) {
  const DrawCase& c = GetParam();
  Assets::SetRoot(AQ_ASSETS_DIR);
  ScratchDir cache;
  HeadlessBackend backend(1.f, cache.Path());
  backend.GetRenderer().Clear({0, 0, 0, 1});
  // The upright draw comes first and needs no copy, so whatever CopyCount shows below was made by
  // the second draw.
  backend.GetRenderer().DrawSprite(c.sprite, {360, 640}, c.size, 0, c.tint, 1.f, c.opaque);
  backend.GetRenderer().DrawSprite(c.sprite, {360, 640}, c.size, c.rotationDeg, c.tint, 1.f, c.opaque);
  EXPECT_EQ(backend.Draw().CopyCount(), c.copies) << c.what;
  const std::string svg = Assets::ReadFile(Assets::SvgPath(c.sprite));
  // The key is built from the asset's own SVG text and the size drawn, so it finds an entry only
  // if the backend rasterised the picture at exactly that size.
  const RasterKey key{c.sprite, static_cast<int>(c.size.x), static_cast<int>(c.size.y), Hash64(svg.data(), svg.size())};
  int w = 0, h = 0;
  // A second cache object opened on the backend's folder looks the entry up on disk. Has also
  // gives the size of the pixels held, which can differ from the size asked for in the key, so
  // both are compared.
  ASSERT_TRUE(RasterCache(cache.Path()).Has(key, &w, &h)) << c.what;
  EXPECT_EQ(w, key.width) << c.what << ": rasterised at the size drawn";
  EXPECT_EQ(h, key.height) << c.what << ": rasterised at the size drawn";
}

const Color kWhite{1, 1, 1, 1};
INSTANTIATE_TEST_SUITE_P(
    Draws, OneCopy,
    ::testing::Values(
        DrawCase{"a picture drawn at other proportions than its own", "button", {440, 128}, 0, kWhite, false, 0},
        DrawCase{"the backdrop, opaque", "background", {720, 1280}, 0, kWhite, true, 0},
        DrawCase{"a tinted drop", "particle_drop", {18, 18}, 0, Color::Hex(0x4cc9f0, 0.7f), false, 0},
        DrawCase{"a tile resting at a quarter turn", "tile_angle", {110, 110}, 90, kWhite, false, 1},
        DrawCase{
            "a spark turned by whole steps", "particle_spark", {40, 40}, 30, Color::Hex(0xffd166, 0.8f), false, 1}));

// The same sprite at one size is drawn at four turns. The upright one comes from the raster, so
// the first frame makes three copies: 90, 270 and 180. The second frame leaves out 90, which goes
// at its end; after that only 180 is drawn, and 270 goes once it has been idle long enough.
TEST(CopiesHeldOnce, ACopyUsedOnceGoesAfterTheNextFrameAnIdleOneLaterAndOneInUseStays) {
  Assets::SetRoot(AQ_ASSETS_DIR);
  HeadlessBackend backend;
  Renderer& r = backend.GetRenderer();
  SdlRenderer& draw = backend.Draw();
  auto tile = [&](float x, float turn) {
    r.DrawSprite("tile_angle", {x, 640}, {110, 110}, turn, {1, 1, 1, 1}, 1.f, false);
  };
  r.Clear({0, 0, 0, 1});
  tile(100, 0);
  // Two draws within one frame must not pass for use in two frames, or this copy would be held as
  // long as the one at 270.
  tile(100, 90);  // in one frame only (twice: two rectangles repainted), as a ring growing through a size
  tile(100, 90);
  tile(300, 270);  // drawn again in the next frame, then left resting
  tile(500, 180);  // resting, redrawn every frame
  r.FrameDrawn();
  EXPECT_EQ(draw.CopyCount(), 3u) << "the frame after it was made, a copy may still be used again";
  tile(300, 270);
  tile(500, 180);
  r.FrameDrawn();
  EXPECT_EQ(draw.CopyCount(), 2u) << "the copy of one frame went";
  // Running for twice the idle limit keeps the check clear of the exact frame in which the copy at
  // 270 goes.
  for (uint64_t i = 0; i < 2 * RasterCopies::kIdleFrames; ++i) {
    tile(500, 180);
    r.FrameDrawn();
  }
  EXPECT_EQ(draw.CopyCount(), 1u) << "the idle one went, the one drawn every frame stays";
}

TEST(CopiesHeldOnce, ACopyInUseGoesWithTheSceneThatDrewIt) {
  Assets::SetRoot(AQ_ASSETS_DIR);
  LogCapture log;
  HeadlessBackend backend;
  Renderer& r = backend.GetRenderer();
  r.SceneLoaded("One");
  // Two frames take the turned copy past the rule for copies used in one frame only, so its going
  // later is the work of the scene change.
  for (int frame = 0; frame < 2; ++frame) {
    r.DrawSprite("tile_line", {200, 640}, {110, 110}, 0, {1, 1, 1, 1}, 1.f, false);
    r.DrawSprite("tile_line", {400, 640}, {110, 110}, 90, {1, 1, 1, 1}, 1.f, false);
    r.FrameDrawn();
  }
  EXPECT_EQ(backend.Draw().CopyCount(), 1u);
  // Scene "Two" draws the tile upright at the same size, so the raster is still wanted while
  // nothing asks for the turned copy; it must be gone after a single frame.
  r.SceneLoaded("Two");  // the same tile, unturned only
  r.DrawSprite("tile_line", {200, 640}, {110, 110}, 0, {1, 1, 1, 1}, 1.f, false);
  r.FrameDrawn();
  EXPECT_EQ(backend.Draw().TextureCount(), 1u) << "the tile's raster stays";
  EXPECT_EQ(backend.Draw().CopyCount(), 0u) << "its turned copy went";
  EXPECT_EQ(log.Count("texts the scene does not draw, and 1 copies of pictures"), 1);
}

// Measures the heap before and after three turned copies are made, to catch a copy whose pixels
// are held a second time beside its texture.
TEST(CopiesHeldOnce, ACopyCostsItsPixelsOnce) {
#if AQ_SANITIZE
  GTEST_SKIP() << "the sanitizers' allocator keeps other books";
#endif
  Assets::SetRoot(AQ_ASSETS_DIR);
  HeadlessBackend backend;
  Renderer& r = backend.GetRenderer();
  r.Clear({0, 0, 0, 1});
  // The upright draw loads the raster and whatever else is made only once, so that `before`
  // already holds it and the difference is the copies' alone.
  r.DrawSprite("tile_angle", {360, 640}, {300, 300}, 0, {1, 1, 1, 1}, 1.f, false);
  auto held = [] {
    // glibc counts blocks within its arenas in uordblks and those it maps on their own in hblkhd.
    // Large pixel buffers can land in either, so the two are added.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
  };
  const double before = held();
  for (float turn : {90.f, 180.f, 270.f})
    r.DrawSprite("tile_angle", {360, 640}, {300, 300}, turn, {1, 1, 1, 1}, 1.f, false);
  ASSERT_EQ(backend.Draw().CopyCount(), 3u);
  // Three copies of 300 x 300 at 4 bytes a pixel are 1,080,000 bytes. The limit of 1.25 times
  // that, 1,350,000, leaves room for bookkeeping but not for a second set of pixels, which would
  // come to 2,160,000.
  const double pixels = 3.0 * 300 * 300 * 4;
  EXPECT_LT(held() - before, 1.25 * pixels) << "three turned copies of 300 x 300";
}

}  // namespace

namespace {

// A fitted copy holds SDL's smooth resize of the raster (turned, for a turned
// one), whether SDL made it or our stretch did; and the nearest pixel's where
// the raster asks for that.
TEST(FittedCopy, HoldsSdlsResizeOfTheRaster) {
  // The raster's pixel format, the size to fit it to, the quarter turns, and SDL's scale quality
  // hint: "1" for linear, "0" for the nearest pixel.
  struct Fit {
    Uint32 format;
    int w, h, quarters;
    const char* quality;
  };
  const Fit fits[] = {{SDL_PIXELFORMAT_ABGR8888, 23, 31, 0, "1"},
                      {SDL_PIXELFORMAT_ARGB8888, 52, 45, 0, "1"},
                      {SDL_PIXELFORMAT_ARGB8888, 33, 33, 2, "1"},
                      {SDL_PIXELFORMAT_ABGR8888, 50, 50, 2, "1"},
                      {SDL_PIXELFORMAT_ABGR8888, 31, 27, 0, "0"}};
  const int rw = 40, rh = 40;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
  ASSERT_TRUE(sdl);
  // A fixed seed gives the same pixels on every run. Whole 32-bit words are random, so alpha
  // varies as well as colour.
  std::mt19937 random(5);
  std::vector<uint32_t> pixels(rw * rh);
  for (auto& p : pixels) p = random();
  for (const Fit& f : fits) {
    // SDL takes a texture's scale mode from this hint when the texture is created, so it has to be
    // set before the upload.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, f.quality);
    SDL_Texture* raster = RasterCopies::Upload(sdl, pixels.data(), rw * 4, rw, rh, f.format, SDL_BLENDMODE_BLEND);
    ASSERT_TRUE(raster);
    RasterCopies copies(sdl);
    SDL_Texture* fitted = copies.Fitted(raster, f.w, f.h, f.quarters);
    TintedPicture ours;
    ASSERT_TRUE(fitted && RasterCopies::Lock(fitted, ours));

    // This surface uses `pixels` in place without copying them, so the comparison starts from the
    // very bytes that were uploaded.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), rw, rh, 32, rw * 4, f.format);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, f.w, f.h, 32, f.format);
    ASSERT_EQ(f.quality[0] == '1' ? SDL_SoftStretchLinear(from, nullptr, sdls, nullptr)
                                  : SDL_SoftStretch(from, nullptr, sdls, nullptr),
              0);
    // SDL turns a resized picture in ARGB8888.
    std::vector<uint32_t> resized(static_cast<size_t>(f.w) * f.h);
    // The expected pixels are brought to the format the copy is held in, since the comparison
    // below is of whole 32-bit words and another channel order would differ everywhere.
    const Uint32 held = f.quarters != 0 ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : f.format;
    ASSERT_EQ(SDL_ConvertPixels(f.w, f.h, f.format, sdls->pixels, sdls->pitch, held, resized.data(), f.w * 4), 0);
    // Differences are counted rather than expected one by one, so a bad resize gives one failure
    // and not thousands.
    int differ = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        const bool half = f.quarters == 2;
        // A half turn reads from the opposite corner: in the 33 x 33 case the copy's pixel (0, 0)
        // must equal the resized (32, 32), index 32 * 33 + 32 = 1088. The cases use 0 and 2
        // quarters only; 1 or 3 would swap width and height and need a mapping of their own.
        const uint32_t want = resized[static_cast<size_t>(half ? f.h - 1 - y : y) * f.w + (half ? f.w - 1 - x : x)];
        differ += ours.pixels[static_cast<size_t>(y) * ours.stride + x] != want;
      }
    EXPECT_EQ(differ, 0) << f.w << "x" << f.h << " turned " << f.quarters << " from "
                         << SDL_GetPixelFormatName(f.format) << ", scale quality " << f.quality;
    // The copy is unlocked before it is cleared, and the copies go before the raster they were
    // made from.
    RasterCopies::Unlock(fitted);
    SDL_FreeSurface(sdls);
    SDL_FreeSurface(from);
    copies.Clear();
    SDL_DestroyTexture(raster);
  }
  // The hint holds for the whole process, so it is put back to nearest for the tests that run
  // after this one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The software renderer draws into `frame` but does not own it, so the renderer goes first and
  // the surface is freed separately.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(frame);
}

}  // namespace
