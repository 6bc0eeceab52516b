#include "engine/sdl/SvgRaster.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/sdl/ImageLibrary.h"

namespace {
std::atomic<int> g_count{0};

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the root element's attributes begin and end (just past "<svg", and
// at its closing '>' or "/>"); false when there is no root element. What
// comes before it (a declaration, comments) is stepped over.
bool RootAttributes(const std::string& svg, size_t& begin, size_t& end) {
  for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    if (svg.compare(at, 4, "<!--") == 0) {
      at = svg.find("-->", at + 4);
      if (at == std::string::npos) return false;
      continue;
    }
    begin = at + 4;
    if (svg.compare(at, 4, "<svg") != 0 ||
        (begin < svg.size() && !Space(svg[begin]) && svg[begin] != '>' && svg[begin] != '/'))
      continue;
    char quote = 0;
    for (end = begin; end < svg.size(); ++end) {
      const char c = svg[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        if (end > begin && svg[end - 1] == '/') --end;
        return true;
      }
    }
    return false;
  }
  return false;
}

// A length as the rasteriser reads it ("640", "640px"); 0 when it is none.
double Length(const std::string& v) {
  char* stop = nullptr;
  const double n = std::strtod(v.c_str(), &stop);
  return stop != v.c_str() && n > 0 && std::isfinite(n) ? n : 0;
}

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

std::optional<std::string> SizedTo(const std::string& svg, int width, int height) {
  size_t begin = 0, end = 0;
  if (!RootAttributes(svg, begin, end)) return std::nullopt;
  // The root's attributes but its size and how it keeps its proportions.
  std::string kept;
  double ownW = 0, ownH = 0;
  bool viewBox = false;
  for (size_t i = begin; i < end;) {
    while (i < end && Space(svg[i])) ++i;
    const size_t name = i;
    while (i < end && !Space(svg[i]) && svg[i] != '=') ++i;
    const std::string key = svg.substr(name, i - name);
    while (i < end && Space(svg[i])) ++i;
    std::string value;
    if (i < end && svg[i] == '=') {
      ++i;
      while (i < end && Space(svg[i])) ++i;
      if (i < end && (svg[i] == '"' || svg[i] == '\'')) {
        const size_t close = svg.find(svg[i], i + 1);
        if (close == std::string::npos || close >= end) return std::nullopt;
        value = svg.substr(i + 1, close - i - 1);
        i = close + 1;
      }
    }
    if (key.empty()) {
      if (i == name) ++i;  // a stray character: step over it
      continue;
    }
    if (key == "width") {
      ownW = Length(value);
    } else if (key == "height") {
      ownH = Length(value);
    } else if (key != "preserveAspectRatio") {
      viewBox = viewBox || key == "viewBox";
      kept += ' ' + svg.substr(name, i - name);
    }
  }
  // Without a view box the size is the view: only the picture's own size tells what to map.
  if (!viewBox) {
    if (ownW <= 0 || ownH <= 0) return std::nullopt;
    char box[96];
    std::snprintf(box, sizeof box, " viewBox=\"0 0 %.9g %.9g\"", ownW, ownH);
    kept += box;
  }
  kept +=
      " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" preserveAspectRatio=\"none\"";
  return svg.substr(0, begin) + kept + svg.substr(end);
}

SDL_Surface* Rasterise(const std::string& svg, int width, int height, std::string& why) {
  const ImageLibrary* lib = ImageLibrary::Get(why);
  if (!lib) return nullptr;
  ++g_count;
  const std::optional<std::string> sized = SizedTo(svg, width, height);
  SDL_Surface* surface = RasteriseSvg(*lib, sized ? *sized : svg, width, height);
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
