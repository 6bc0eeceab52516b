#pragma once
// Rasterising an SVG picture's text at a size, through SDL_image's nanosvg
// (ImageLibrary: loaded on the first call). The surface comes back in the
// raster cache's layout, SDL_PIXELFORMAT_RGBA32 with rows of width x 4 bytes;
// the caller frees it. Any thread; every call is counted.
#include <SDL.h>

#include <string>

namespace SvgRaster {
// Null, with the reason in `why`, when the picture can't be rasterised: the
// library can't be loaded, or it rejects the SVG.
SDL_Surface* Rasterise(const std::string& svg, int width, int height, std::string& why);
// Rasterisations started since the process began (tests compare two counts).
int Count();
}  // namespace SvgRaster
