// The GL back end keeps its frame between presents (GlRenderer.h): a frame
// that changed in small areas repaints only those, and reads back the same
// pixels as the same frame drawn whole; a screen where nothing moves shows no
// frame at all; a lost device or render target draws the next frame whole.
// On Mesa's GL, in a window on a private X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MakeSdlRenderer.h"
#include "support/RepaintCheck.h"
#include "support/TestEngine.h"
#if AQ_TEST_X11
#include "support/PrivateXServer.h"
#endif

#if AQ_TEST_X11
namespace {

// A small GL window drawn as the game's window draws it (SdlWindowBackend.h):
// frames of 1/60 s, SDL's events read for a lost renderer, every present counted.
class GlWindow : public Backend {
 public:
  static constexpr int kW = 180, kH = 320;

  GlWindow() {
    if (why = VideoOnPrivateServer(); !why.empty()) return;
    TTF_Init();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    m_window = SDL_CreateWindow("gl repaint", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    m_renderer = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!m_renderer) {
      why = std::string("no GL renderer: ") + SDL_GetError();
      return;
    }
    m_draw = MakeSdlRenderer(m_renderer);
    int w = 0, h = 0;
    if (m_draw->WindowPixels(w, h)) m_draw->SetOutputSize(w, h);
  }
  ~GlWindow() override {
    m_draw.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (why.empty()) TTF_Quit();
  }

  void PollEvents(std::vector<InputEvent>& out, double) override {
    m_time += 1.0 / 60.0;
    SDL_Event e;
    while (m_draw && SDL_PollEvent(&e))
      if (m_draw->LostBy(e)) out.push_back({InputEvent::Type::Redraw, {}});
  }
  Renderer& GetRenderer() override { return m_draw ? static_cast<Renderer&>(*m_draw) : m_none; }
  AudioDevice& GetAudio() override { return m_audio; }
  void Present() override {
    ++presents;
    if (!m_draw) return;
    m_draw->Present();
    // A GL back buffer holds nothing certain after a swap (Mesa's here keeps
    // it): filled, so only a frame kept elsewhere can show what it held.
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 255, 0, 255, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderTarget(m_renderer, target);
  }
  bool KeepsFrame() const override { return m_draw && m_draw->KeepsFrame(); }
  bool SaveFrame(const std::string&, std::string& whyNot) override {
    whyNot = "not saved here";
    return false;
  }
  bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) override {
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
  }
  bool Headless() const override { return false; }
  double RealTime() const override { return m_time; }

  SdlRenderer& Draw() { return *m_draw; }

  std::string why;  // empty when the window and its GL renderer are up
  int presents = 0;

 private:
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<SdlRenderer> m_draw;
  NullRenderer m_none;  // without a GL renderer: the tests skip
  NullAudio m_audio;
  double m_time = 0;
};

// A board, a tile that moves and turns over it, a star that comes and goes,
// a tile resampled from another's raster and a square crossing it.
class GlRepaint : public ::testing::Test {
 protected:
  TestEngineOn<GlWindow> t;
  GameObject* mover = nullptr;
  GameObject* square = nullptr;
  GameObject* extra = nullptr;

  void SetUp() override {
    if (!t.backend.why.empty()) GTEST_SKIP() << t.backend.why;
    ASSERT_NE(dynamic_cast<GlRenderer*>(&t.backend.Draw()), nullptr);
    GameObject* canvas = t->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    Sprite("board", "board", {0, 0}, 4.f)->opaque = true;
    Sprite("tile", "tile_line", {-1.f, 2.f}, 1.2f);
    Sprite("larger", "tile_line", {0.4f, 2.f}, 1.38f);
    mover = Sprite("mover", "tile_angle", {-1, 0}, 1.2f, 2)->gameObject().Root();
    square = t->CreateObject("Square", canvas);
    square->AddBehaviour<Image>("", Vec2{24, 24}, Color::Hex(0xff0000));
  }
  SpriteRenderer* Sprite(const char* name, const char* picture, Vec2 at, float size, int order = 0) {
    GameObject* o = t->CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    auto* s = o->AddBehaviour<SpriteRenderer>(picture, Vec2{size, size});
    s->sortingOrder = order;
    return s;
  }
  // Frame `i` of the moves.
  void Step(int i) {
    const float f = static_cast<float>(i);
    mover->SetPosition({-1.f + 0.13f * f, 0.07f * f, 0});
    mover->SetLocalRotation(7.f * f);
    square->SetLocalPosition({-20.f + 11.f * f, -200.f, 0});
    if (i == 4) extra = Sprite("extra", "star", {1, 1}, 0.8f, 3)->gameObject().Root();
    if (i == 8) t->Destroy(extra);
  }
  // Runs `frames` frames, each after its step, every one checked against its whole redraw.
  RepaintRun Run(int from, int frames) {
    RepaintRun all;
    for (int i = from; i < from + frames && !HasFailure(); ++i) {
      Step(i);
      RepaintRun one = RunAndCompareRepaints(*t, t.backend, 1);
      all.areas.insert(all.areas.end(), one.areas.begin(), one.areas.end());
    }
    return all;
  }
};

TEST_F(GlRepaint, FramesChangedInSmallAreasRepaintOnlyThoseAndReadAsTheirWholeRedraw) {
  t->SetRenderEveryFrame(true);
  t.Frames(2);  // the first, whole
  const RepaintRun run = Run(0, 12);
  ASSERT_EQ(run.areas.size(), 12u) << "every frame after the first repaints in parts";
  long long most = 0;
  for (const auto& areas : run.areas) {
    long long pixels = 0;
    for (const PixelRect& a : areas) pixels += a.Area();
    most = std::max(most, pixels);
  }
  EXPECT_LT(most, GlWindow::kW * GlWindow::kH / 3) << "and each repaints a small part of the frame";
}

TEST_F(GlRepaint, AScreenWhereNothingMovesShowsNoFrame) {
  t.Frames(3);
  ASSERT_GE(t.backend.presents, 1);
  const int shown = t.backend.presents;
  t.Frames(10);
  EXPECT_TRUE(t->Idle());
  EXPECT_EQ(t.backend.presents, shown) << "nothing moved: nothing drawn, nothing shown";
  Step(1);
  t->MarkDirty();
  t.Frames(1);
  EXPECT_EQ(t.backend.presents, shown + 1) << "one thing moved: one frame";
  EXPECT_FALSE(t->LastRepaint().whole);
}

// A lost render target or device: the frame after it is drawn whole (on a
// kept frame made anew, that nothing of the last one is in), and the frames
// after that repaint in parts again, each as its whole redraw.
TEST_F(GlRepaint, ALostRenderTargetOrDeviceDrawsTheNextFrameWhole) {
  for (const Uint32 lost : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SCOPED_TRACE(lost == SDL_RENDER_DEVICE_RESET ? "device reset" : "targets reset");
    t->SetRenderEveryFrame(true);
    t.Frames(2);
    Run(0, 3);
    SDL_Event e{};
    e.type = lost;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step(3);
    t.Frames(1);
    EXPECT_TRUE(t->LastRepaint().whole) << "the frame after the loss";
    const RepaintRun after = Run(4, 3);
    EXPECT_EQ(after.areas.size(), 3u) << "and the next ones in parts";
    if (HasFailure()) break;
  }
}

}  // namespace
#endif
