#pragma once
// Copies of rasters, made once and kept, that draw for less than the rasters
// themselves on SDL's software renderer, pixel for pixel the same:
//  - fitted: a raster resized to the size it is drawn at and turned by whole
//    quarter turns, as SDL would resize and turn it on every draw (a tile
//    resting at 90 degrees, a picture resting at a size its raster was not
//    made for). The copy is then copied one to one. A quarter turn only moves
//    pixels, and the resizing is SDL's own, onto a picture of the same format;
//  - turned in steps: a raster at its drawn size turned by a whole number of
//    kTurnStepDeg steps (a spinning particle), filtered from the fitted
//    picture once; every draw at that step uses it, so it is always the same;
//  - in the output's own pixel format, for an opaque picture copied without
//    blending: a plain copy of rows instead of a conversion of every pixel.
//
// Lifecycle: owned by SdlRenderer. A copy is made on first use, and used by
// every draw after it (a pulse draws all its tiles of one picture at one size
// a frame, and each size over a few frames); null when the renderer cannot
// make one: the caller draws the raster itself.
// Clear() drops them all, as the rasters they were made from go; past
// kMaxCopies they are dropped too and made again as they are needed.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl/TintedBlend.h"

class RasterCopies {
 public:
  static constexpr size_t kMaxCopies = 2048;

  explicit RasterCopies(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~RasterCopies() { Clear(); }
  RasterCopies(const RasterCopies&) = delete;
  RasterCopies& operator=(const RasterCopies&) = delete;

  // `raster` at w x h, turned clockwise by `quarters` (0 to 3), drawn with
  // alpha blending; none when that is the raster itself.
  SDL_Texture* Fitted(SDL_Texture* raster, int w, int h, int quarters);
  bool HasFitted(SDL_Texture* raster, int w, int h, int quarters) const;
  // `raster` at w x h turned clockwise by `steps` of kTurnStepDeg, on a
  // picture of its own (`outW` x `outH`, centred where the raster's is),
  // drawn with alpha blending; made on first use.
  SDL_Texture* Stepped(SDL_Texture* raster, int w, int h, int steps, int& outW, int& outH);
  // `raster` in the 32-bit pixel `format`, drawn without blending.
  SDL_Texture* InFormat(SDL_Texture* raster, Uint32 format);
  // The pixels of a fitted or turned copy, for blending it without SDL; false
  // for any other texture.
  bool PixelsOf(SDL_Texture* copy, TintedPicture& out) const;
  void Clear();

 private:
  // (raster, w, h, kind): kind 0 to 3 a fitted copy turned by that many
  // quarters; kInFormat (w the format) the copy in a format; kStepped + steps
  // a turned one.
  using Key = std::tuple<SDL_Texture*, int, int, int>;
  static constexpr int kInFormat = -1;
  static constexpr int kStepped = 1000;

  SDL_Texture* Keep(const Key& key, SDL_Texture* copy);
  // The raster drawn at w x h, read back in its own format.
  bool Read(SDL_Texture* raster, int w, int h, Uint32 format, std::vector<uint32_t>& pixels);
  SDL_Texture* Upload(std::vector<uint32_t> pixels, int w, int h, Uint32 format, SDL_BlendMode blend);
  SDL_Texture* MakeFitted(SDL_Texture* raster, int w, int h, int quarters);
  SDL_Texture* MakeStepped(SDL_Texture* raster, int w, int h, int steps);

  SDL_Renderer* m_renderer;
  // A copy that could not be made is kept as null.
  std::map<Key, SDL_Texture*> m_copies;
  // The fitted pictures turned copies are filtered from, ARGB8888, by (raster, w, h, 0).
  std::map<Key, std::vector<uint32_t>> m_fittedPixels;
  struct Pixels {
    std::vector<uint32_t> pixels;
    int w, h;
    bool abgr;
  };
  std::map<SDL_Texture*, Pixels> m_pixelsOf;  // each blended copy's own pixels
};
