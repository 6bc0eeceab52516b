#include "engine/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

bool SavePngRgb(const std::vector<uint8_t>& rgb, int width, int height, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                      width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}
