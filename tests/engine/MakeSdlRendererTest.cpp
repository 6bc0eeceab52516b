// The renderer SDL gave picks the back end that draws with it: SDL's software
// renderer the software one, which blends into the output surface and reads
// it back; GL (Mesa's, on a private X server) the GL one, which leaves its
// pixels to SDL and has no surface to read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MakeSdlRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#if AQ_TEST_X11
#include "support/PrivateXServer.h"
#endif

namespace {
constexpr int kW = 72, kH = 128;

void DrawSome(Renderer& r) {
  r.Clear({0.2f, 0.3f, 0.4f, 1});
  r.DrawSprite("tile_angle", {360, 640}, {400, 400}, 90, {1, 1, 1, 1});
  r.DrawRect({0, 0, 720, 300}, {0, 0, 0, 0.5f});
}
}  // namespace

TEST(MakeSdlRenderer, SdlsSoftwareRendererGetsTheSoftwareBackEnd) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  Assets::SetRoot(AQ_ASSETS_DIR);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    std::unique_ptr<SdlRenderer> r = MakeSdlRenderer(sdl);
    ASSERT_NE(dynamic_cast<SoftwareRenderer*>(r.get()), nullptr);
    r->SetOutputSize(kW, kH);
    r->SetOutputSurface(frame);
    DrawSome(*r);
    std::vector<uint32_t> px(4);
    EXPECT_TRUE(r->ReadPixels({0, 0, 2, 2}, px.data())) << "the software back end reads its output back";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(frame);
  TTF_Quit();
}

#if AQ_TEST_X11
TEST(MakeSdlRenderer, GlGetsTheGlBackEnd) {
  if (const std::string why = VideoOnPrivateServer(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  Assets::SetRoot(AQ_ASSETS_DIR);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("gl back end", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!sdl) {
    SDL_DestroyWindow(window);
    GTEST_SKIP() << "no GL renderer: " << SDL_GetError();
  }
  {
    std::unique_ptr<SdlRenderer> r = MakeSdlRenderer(sdl);
    ASSERT_NE(dynamic_cast<GlRenderer*>(r.get()), nullptr);
    r->SetOutputSize(kW, kH);
    DrawSome(*r);
    std::vector<uint32_t> px(4);
    EXPECT_FALSE(r->ReadPixels({0, 0, 2, 2}, px.data())) << "GL keeps no surface to read";
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  TTF_Quit();
}
#endif
