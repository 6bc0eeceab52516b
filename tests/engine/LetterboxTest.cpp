// An output wider or taller than the 9:16 canvas: the bars beside it show the
// letterbox picture (here the night sky) instead of black, the canvas itself
// is still cleared to its colour, and without a picture the bars stay black.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

struct Pixel {
  int r, g, b;
};
struct Point {
  int x, y;
};

struct Output {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  Output(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface)) {}
  ~Output() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  Pixel At(int x, int y) const {
    const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }
};

TEST(Letterbox, TheBarsShowThePictureAndTheCanvasKeepsItsColour) {
  Log::SetQuiet(true);
#ifdef AQ_ASSETS_DIR
  Assets::SetRoot(AQ_ASSETS_DIR);
#endif
  const Color sky{0.1f, 0.2f, 0.4f, 1};
  const struct {
    const char* what;
    int w, h;
    Point bar, middle;  // a point in a bar, one in the canvas
  } cases[] = {
      {"a landscape window", 1280, 720, {100, 360}, {640, 360}},
      {"a tall narrow window", 400, 1000, {200, 30}, {200, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string letterbox : {"background", ""}) {
      Output out(c.w, c.h);
      ASSERT_TRUE(out.sdl) << SDL_GetError();
      SoftwareRenderer renderer(out.sdl);
      renderer.SetOutputSize(c.w, c.h);
      renderer.SetLetterbox(letterbox);
      renderer.Clear(sky);
      const Pixel bar = out.At(c.bar.x, c.bar.y), middle = out.At(c.middle.x, c.middle.y);
      EXPECT_EQ(middle.r, 26);
      EXPECT_EQ(middle.g, 51);
      EXPECT_EQ(middle.b, 102);
      if (letterbox.empty())
        EXPECT_EQ(bar.r + bar.g + bar.b, 0);
      else
        EXPECT_GT(bar.r + bar.g + bar.b, 30) << "the night sky, dimmed";
    }
  }
}

TEST(Letterbox, APictureThatCannotBeDrawnLeavesTheBarsBlack) {
  Log::SetQuiet(true);
  Output out(1280, 720);
  SoftwareRenderer renderer(out.sdl);
  renderer.SetOutputSize(1280, 720);
  renderer.SetLetterbox("no_such_picture");
  renderer.Clear({0.1f, 0.2f, 0.4f, 1});
  const Pixel bar = out.At(100, 360);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
}

}  // namespace
