#include "engine/sdl/SvgRaster.h"

#include <atomic>

#include "engine/sdl/ImageLibrary.h"

namespace {
std::atomic<int> g_count{0};

__attribute__((noinline)) SDL_Surface* LoadSizedSvg(const ImageLibrary& lib, const std::string& text, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = rw ? lib.LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

// SDL_image drops the parsed picture of an SVG it rejects for having no size
// (16 bytes, out of our reach); .ci/lsan.supp suppresses exactly that leak by
// this function's name. Two calls deep, because SDL keeps no frame pointers:
// a fast stack trace loses the frame that calls into it, not this one.
__attribute__((noinline)) SDL_Surface* RasteriseSvg(const ImageLibrary& lib, const std::string& text, int w, int h) {
  SDL_Surface* surface = LoadSizedSvg(lib, text, w, h);
  asm volatile("" ::: "memory");  // no tail call: this frame must stay on the stack
  return surface;
}
}  // namespace

namespace SvgRaster {

SDL_Surface* Rasterise(const std::string& svg, int width, int height, std::string& why) {
  const ImageLibrary* lib = ImageLibrary::Get(why);
  if (!lib) return nullptr;
  ++g_count;
  SDL_Surface* surface = RasteriseSvg(*lib, svg, width, height);
  if (!surface) {
    why = "broken SVG picture";
    return nullptr;
  }
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && surface->pitch == surface->w * 4) return surface;
  // Not what SDL_image 2.6 returns; made so, the pixels can go to the cache as they are.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!converted || converted->pitch != converted->w * 4) {
    why = std::string("cannot convert the picture's pixels (") + SDL_GetError() + ")";
    SDL_FreeSurface(converted);
    return nullptr;
  }
  return converted;
}

int Count() { return g_count; }

}  // namespace SvgRaster
