#pragma once
// Rasterising an SVG picture's text at a size, through SDL_image's nanosvg
// (ImageLibrary: loaded on the first call). The picture fills the size asked
// for, whatever its own proportions (its view box is mapped onto exactly those
// pixels), so it is drawn one to one, never resized. The surface comes back in
// the raster cache's layout, SDL_PIXELFORMAT_RGBA32 with rows of width x 4
// bytes; the caller frees it. Any thread; every call is counted.
#include <SDL.h>

#include <optional>
#include <string>

namespace SvgRaster {
// Null, with the reason in `why`, when the picture can't be rasterised: the
// library can't be loaded, or it rejects the SVG. A picture that can't be
// sized (SizedTo) comes out at its own proportions, within the size.
SDL_Surface* Rasterise(const std::string& svg, int width, int height, std::string& why);
// The SVG's text with its root element set to `width` x `height` and to fill
// them (preserveAspectRatio "none"; a view box of its own size added where it
// has none); nothing when that can't be said: no root element, or neither a
// view box nor a size of its own.
std::optional<std::string> SizedTo(const std::string& svg, int width, int height);
// Rasterisations started since the process began (tests compare two counts).
int Count();
}  // namespace SvgRaster
