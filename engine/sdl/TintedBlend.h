#pragma once
// A tinted, faded picture blended one to one onto a 32-bit surface with the
// integer steps of SDL's own modulated blend, so the pixels are the ones SDL
// draws, in a loop the compiler turns into vector code (SDL's loop for it
// runs one pixel at a time: four times as long for a spark or a drop).
#include <SDL.h>

#include <cstdint>

// A picture's pixels as our own blends read them (also the untinted ones, PlainBlend.h).
struct TintedPicture {
  const uint32_t* pixels = nullptr;  // w x h, 32 bits a pixel
  int w = 0, h = 0;
  bool abgr = false;  // SDL_PIXELFORMAT_ABGR8888; otherwise ARGB8888
  int stride = 0;     // pixels from the start of a row to the next; 0: w
};

// Whether BlendTinted draws onto `surface` (ARGB8888 or RGB888).
bool CanBlendTintedOnto(const SDL_Surface* surface);
// Blends `picture`, its colour times (r, g, b) and its alpha times `a`, with
// its top-left at (x, y), onto `surface` inside `clip`.
void BlendTinted(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip, Uint8 r,
                 Uint8 g, Uint8 b, Uint8 a);

// Fills `rect` (cut to `clip` and the surface) with (r, g, b) at alpha `a`
// blended over what is there, as SDL's software renderer fills a blended
// rectangle, pixel for pixel (its loop runs a pixel at a time: a dimmed
// screen costs it a few milliseconds).
void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
