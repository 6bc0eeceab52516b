#pragma once
// What SDL's own software renderer draws over a frame the renderer read back:
// the reference the renderer's own blends are held to, pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/sdl/SvgRaster.h"

// `sprite` rasterised at size x size pixels, as a texture of a software
// renderer whose target holds `under` (RGB24, w x h); `draw` draws with them.
// The frame then, in RGB24; empty when a step of it failed.
inline std::vector<uint8_t> SdlDrawsOver(const std::vector<uint8_t>& under, int w, int h, const std::string& sprite,
                                         int size, const std::function<void(SDL_Renderer*, SDL_Texture*)>& draw) {
  std::vector<uint8_t> frame;
  std::string why;
  SDL_Surface* raster = SvgRaster::Rasterise(Assets::ReadFile(Assets::SvgPath(sprite)), size, size, why);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  const bool filled = raster && target &&
                      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB24, under.data(), w * 3, SDL_PIXELFORMAT_ARGB8888,
                                        target->pixels, target->pitch) == 0;
  SDL_Renderer* sdl = filled ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* texture = sdl ? SDL_CreateTextureFromSurface(sdl, raster) : nullptr;
  if (texture) {
    draw(sdl, texture);
    frame.resize(under.size());
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, frame.data(), w * 3) != 0) frame.clear();
    SDL_DestroyTexture(texture);
  }
  if (sdl) SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  SDL_FreeSurface(raster);
  return frame;
}
