#pragma once
// An untinted picture drawn one to one onto a 32-bit surface, blended by
// each pixel's own alpha or copied, with the integer steps of the blitter SDL
// picks for it, so the pixels are the ones SDL draws, four at a time (SDL's
// blitters for it run a pixel at a time: a pulsing board of tiles and the
// backdrop under it cost it most of a frame).
//
// SDL 2.26 on x86-64 blends such a picture with one of two blitters, and
// they round differently:
//  - ARGB8888 onto ARGB8888 or RGB888 (BlitRGBtoRGBPixelAlphaMMX): each
//    channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha byte
//    (255 * a >> 8) + (d * (255 - a) >> 8);
//  - ABGR8888 onto the same (BlitRGBtoBGRPixelAlpha): each channel
//    (s * a + d * (256 - a)) >> 8, the alpha byte a + (d * (255 - a) >> 8).
// Both copy an opaque pixel as it is and leave the target alone under a
// clear one. Copied (SDL_BLENDMODE_NONE), an ARGB8888 picture lands as it
// is but for RGB888's unused byte, which Blit4to4MaskAlpha clears; an
// ABGR8888 one with red and blue swapped (Blit_3or4_to_3or4__inversed_rgb,
// which writes three bytes a pixel onto RGB888). An RGB888 target's unused
// byte is written as SDL writes it.
//
// Elsewhere (another SDL, a machine without those blitters, the web build)
// the blitter is not known for sure: CanBlendPlainOnto says no, and the
// caller lets SDL draw.
#include <SDL.h>

#include "engine/sdl/TintedBlend.h"

// Whether BlendPlain and CopyPlain draw onto `surface` (ARGB8888 or RGB888) as SDL would.
bool CanBlendPlainOnto(const SDL_Surface* surface);
// Blends `picture` (ARGB8888 or ABGR8888), with its top-left at (x, y), onto
// `surface` inside `clip`, as SDL_BlitSurface blends it with
// SDL_BLENDMODE_BLEND and no colour or alpha mod.
void BlendPlain(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip);
// Copies it there as SDL_BlitSurface does with SDL_BLENDMODE_NONE and no mod.
void CopyPlain(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip);

// `picture` (ARGB8888 or ABGR8888) as CopyPlain copies it onto `surface`'s
// format, into `out` (w x h pixels, rows w apart), so that copying its rows as
// they are (CopyRows) lands the same colours: onto RGB888 the unused byte is
// set (SDL leaves it or clears it; nothing reads it). False where CopyPlain
// does not draw onto `surface`.
bool ToOutputFormat(const TintedPicture& picture, const SDL_Surface* surface, uint32_t* out);
// Copies the rows of `picture` (already in `surface`'s format) onto it inside
// `clip`, each as it is.
void CopyRows(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip);
