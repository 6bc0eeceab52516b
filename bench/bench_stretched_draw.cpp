// A faded picture drawn resized, as the first level's guide draws its ring
// growing (a 130-pixel raster at 105 to 160 pixels, a size a draw), on the
// software renderer into an ARGB frame of the canvas' size with smooth
// resizing, as the window has it: through the renderer (our stretch and
// blend), against SDL's own resize and blend of the same raster.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/RasterCopies.h"
#include "engine/sdl/SvgRaster.h"

namespace {

constexpr int kRaster = 130, kSmallest = 105, kLargest = 160;

struct Frame {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Frame() {
    Log::SetQuiet(true);
    Assets::SetRoot(AQ_ASSETS_DIR);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~Frame() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void ResizedTintedDraw(benchmark::State& state) {
  Frame frame;
  SoftwareRenderer renderer(frame.renderer);
  renderer.SetOutputSurface(frame.surface);
  renderer.SetOutputSize(720, 1280);
  renderer.Preload("guide_ring", {kRaster, kRaster});
  int size = kSmallest;
  for (auto _ : state) {
    renderer.DrawSprite("guide_ring", {360, 640}, {static_cast<float>(size), static_cast<float>(size)}, 0,
                        Color{1, 1, 1, 0.6f}, 1, false);
    SDL_RenderFlush(frame.renderer);
    size = size == kLargest ? kSmallest : size + 1;
  }
}

void ResizedTintedDrawBySdl(benchmark::State& state) {
  Frame frame;
  std::string why;
  SDL_Surface* raster = SvgRaster::Rasterise(Assets::ReadFile(Assets::SvgPath("guide_ring")), kRaster, kRaster, why);
  SDL_Texture* texture = raster ? RasterCopies::Upload(frame.renderer, raster->pixels, raster->pitch, kRaster, kRaster,
                                                       raster->format->format, SDL_BLENDMODE_BLEND)
                                : nullptr;
  SDL_FreeSurface(raster);
  if (!texture) {
    state.SkipWithError(why.c_str());
    return;
  }
  SDL_SetTextureAlphaMod(texture, 153);
  int size = kSmallest;
  for (auto _ : state) {
    const SDL_Rect dst{360 - size / 2, 640 - size / 2, size, size};
    SDL_RenderCopy(frame.renderer, texture, nullptr, &dst);
    SDL_RenderFlush(frame.renderer);
    size = size == kLargest ? kSmallest : size + 1;
  }
  SDL_DestroyTexture(texture);
}

BENCHMARK(ResizedTintedDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResizedTintedDrawBySdl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
