/*
 * Makes and caches quarter-turned copies of textures. Get looks in the map under raster and turn
 * count, and on a miss has Make read the raster's pixels back through a render target, reorder
 * them in memory and upload them as a new texture. The map owns the copies; the rasters stay the
 * caller's.
 */
#include "engine/sdl/QuarterTurns.h"

#include <cstdint>
#include <vector>

#include "engine/Log.h"

SDL_Texture* QuarterTurns::Get(SDL_Texture* raster, int quarters) {
  const auto key = std::make_pair(raster, quarters);
  if (auto it = m_turned.find(key); it != m_turned.end()) return it->second;
  SDL_Texture* turned = Make(raster, quarters);
  // A failure is remembered too: the caller turns the picture every time instead.
  m_turned.emplace(key, turned);
  return turned;
}

// The keys are bare pointers: a new raster given the address of a destroyed one would be handed
// the old picture, so this has to run when rasters go.
void QuarterTurns::Clear() {
  for (auto& [key, texture] : m_turned)
    if (texture) SDL_DestroyTexture(texture);
  m_turned.clear();
}

SDL_Texture* QuarterTurns::Make(SDL_Texture* raster, int quarters) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(raster, nullptr, nullptr, &w, &h) != 0) return nullptr;
  // Read the raster's pixels back through a target of its size.
  SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    Log::Error(std::string("cannot turn a picture: ") + SDL_GetError());
    return nullptr;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
  Uint8 r, g, b, a;
  SDL_GetTextureColorMod(raster, &r, &g, &b);
  SDL_GetTextureAlphaMod(raster, &a);
  // Neutral mods and no blending make the target receive the raster's own colours and alpha,
  // whatever tint it was last drawn with. The mods are put back below, after a failed read too.
  SDL_SetTextureColorMod(raster, 255, 255, 255);
  SDL_SetTextureAlphaMod(raster, 255);
  SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_NONE);
  bool read = SDL_SetRenderTarget(m_renderer, target) == 0 && SDL_RenderCopy(m_renderer, raster, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  // Back to the earlier target before the temporary one is destroyed, so later drawing goes where
  // it did.
  SDL_SetRenderTarget(m_renderer, before);
  SDL_SetTextureBlendMode(raster, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(raster, r, g, b);
  SDL_SetTextureAlphaMod(raster, a);
  SDL_DestroyTexture(target);
  if (!read) {
    Log::Error(std::string("cannot read a picture to turn it: ") + SDL_GetError());
    return nullptr;
  }

  const bool sideways = quarters % 2 != 0;
  const int tw = sideways ? h : w, th = sideways ? w : h;
  std::vector<uint32_t> out(pixels.size());
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      // Where the pixel at (x, y) of the turned picture comes from, turning clockwise.
      int sx = x, sy = y;
      // A raster 3 wide and 2 high turned once becomes 2 by 3: its (0, 0) comes from (0, 1), the
      // old bottom left, and its (1, 0) from (0, 0), the old top left.
      if (quarters == 1) sx = y, sy = h - 1 - x;
      if (quarters == 2) sx = w - 1 - x, sy = h - 1 - y;
      if (quarters == 3) sx = w - 1 - y, sy = x;
      out[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] =
          pixels[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
    }
  SDL_Texture* turned = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (!turned || SDL_UpdateTexture(turned, nullptr, out.data(), tw * 4) != 0) {
    Log::Error(std::string("cannot make a turned picture: ") + SDL_GetError());
    if (turned) SDL_DestroyTexture(turned);
    return nullptr;
  }
  SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
  return turned;
}
