#pragma once
// Rasters turned by whole quarter turns, made once and kept: a tile resting at
// 90, 180 or 270 degrees is then copied one to one every frame instead of
// being turned anew (SDL's software renderer turns a picture into a fresh
// surface on every draw). A quarter turn only moves pixels, so the picture is
// exactly the one a turn would give.
//
// Lifecycle: owned by SdlRenderer. Get() makes a turned copy on first use
// (none when the renderer cannot: the caller turns the picture itself);
// Clear() drops them all, as the rasters they were made from go.
#include <SDL.h>

#include <map>
#include <utility>

class QuarterTurns {
 public:
  explicit QuarterTurns(SDL_Renderer* renderer) : m_renderer(renderer) {}
  ~QuarterTurns() { Clear(); }
  QuarterTurns(const QuarterTurns&) = delete;
  QuarterTurns& operator=(const QuarterTurns&) = delete;

  // `raster` turned clockwise by `quarters` (1 to 3) quarter turns, drawn
  // with alpha blending; null when it cannot be made.
  SDL_Texture* Get(SDL_Texture* raster, int quarters);
  void Clear();

 private:
  SDL_Texture* Make(SDL_Texture* raster, int quarters);

  SDL_Renderer* m_renderer;
  std::map<std::pair<SDL_Texture*, int>, SDL_Texture*> m_turned;
};
