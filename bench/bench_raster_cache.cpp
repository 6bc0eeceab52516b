// A picture from the raster cache against the same picture rasterised from its
// SVG, for the full-screen backdrop (720 x 1280) and a tile at the size the
// board draws it: the entry's load alone (mapped and checked, pixels
// checksummed), a hit as the renderer takes it (the load and the texture
// made from it on the software renderer), and the rasterisation it saves.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Hash64.h"
#include "engine/Log.h"
#include "engine/RasterCache.h"
#include "engine/sdl/SvgRaster.h"

namespace fs = std::filesystem;

namespace {

// A cache folder for the run, holding the picture's entry.
struct Fixture {
  fs::path folder;
  std::unique_ptr<RasterCache> cache;
  std::string svg;
  RasterKey key;

  Fixture(const std::string& picture, int w, int h) {
    Log::SetQuiet(true);
    Assets::SetRoot(AQ_ASSETS_DIR);
    std::string pattern = (fs::temp_directory_path() / "aq-bench-raster-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    cache = std::make_unique<RasterCache>(folder.string());
    svg = Assets::ReadFile(Assets::SvgPath(picture));
    key = {picture, w, h, Hash64(svg.data(), svg.size())};
    std::string why;
    SDL_Surface* s = SvgRaster::Rasterise(svg, w, h, why);
    if (s) cache->Store(key, s->w, s->h, static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->pitch));
    SDL_FreeSurface(s);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

// The texture side, as in the headless backend: a software renderer drawing
// into an ARGB frame of the canvas' size.
struct SoftwareTarget {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
  }
};

void CacheLoad(benchmark::State& state, const char* picture, int w, int h) {
  Fixture f(picture, w, h);
  for (auto _ : state) {
    auto pixels = f.cache->Load(f.key);
    if (!pixels) {
      state.SkipWithError("no entry");
      break;
    }
    benchmark::DoNotOptimize(pixels->Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

void CacheHitTexture(benchmark::State& state, const char* picture, int w, int h) {
  Fixture f(picture, w, h);
  SoftwareTarget target;
  for (auto _ : state) {
    auto pixels = f.cache->Load(f.key);
    if (!pixels) {
      state.SkipWithError("no entry");
      break;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->Data(), pixels->Width(), pixels->Height(), 32,
                                                        pixels->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = SDL_CreateTextureFromSurface(target.renderer, s);
    SDL_FreeSurface(s);
    benchmark::DoNotOptimize(t);
    SDL_DestroyTexture(t);
  }
}

void Rasterise(benchmark::State& state, const char* picture, int w, int h) {
  Fixture f(picture, w, h);
  for (auto _ : state) {
    std::string why;
    SDL_Surface* s = SvgRaster::Rasterise(f.svg, w, h, why);
    if (!s) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}

BENCHMARK_CAPTURE(CacheLoad, backdrop_720x1280, "background", 720, 1280)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheHitTexture, backdrop_720x1280, "background", 720, 1280)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rasterise, backdrop_720x1280, "background", 720, 1280)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheLoad, tile_110x110, "tile_line", 110, 110)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheHitTexture, tile_110x110, "tile_line", 110, 110)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Rasterise, tile_110x110, "tile_line", 110, 110)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
