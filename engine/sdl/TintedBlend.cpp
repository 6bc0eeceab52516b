/*
 * Draws tinted pictures and flat translucent fills straight into a surface's 32-bit pixels. Each
 * entry point cuts its rectangle to the clip and the surface, then hands the remaining rows one by
 * one to a row function chosen by whether the target has an alpha byte. With SSE2 a row goes in
 * groups of pixels and a scalar loop finishes the rest; both round down alike, so a pixel's result
 * doesn't depend on its place in the row. Surfaces are neither checked nor locked while drawing,
 * so ask CanBlendTintedOnto before BlendTinted.
 */
#include "engine/sdl/TintedBlend.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// v / 255 for v up to 255 * 255, without a division.
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// One pixel: tinted and faded, then weighted by its own alpha, as SDL does it.
template <bool kAbgr, bool kKeepAlpha>
inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  // Only red and blue trade places between the two source layouts; green and alpha sit in the same
  // bits in both.
  constexpr int rs = kAbgr ? 0 : 16, bs = kAbgr ? 16 : 0;
  const uint32_t sa = Div255(((s >> 24) & 0xff) * ma);
  const uint32_t sr = Div255(Div255(((s >> rs) & 0xff) * mr) * sa);
  const uint32_t sg = Div255(Div255(((s >> 8) & 0xff) * mg) * sa);
  const uint32_t sb = Div255(Div255(((s >> bs) & 0xff) * mb) * sa);
  const uint32_t keep = 255 - sa;
  // No channel can carry into its neighbour: the source part is at most sa and the kept part at
  // most 255 - sa. White at sa 128 over 100 gives 128 + 127 * 100 / 255 = 128 + 49 = 177.
  const uint32_t dr = sr + Div255(keep * ((d >> 16) & 0xff));
  const uint32_t dg = sg + Div255(keep * ((d >> 8) & 0xff));
  const uint32_t db = sb + Div255(keep * (d & 0xff));
  const uint32_t da = kKeepAlpha ? sa + Div255(keep * (d >> 24)) : 0;
  return da << 24 | dr << 16 | dg << 8 | db;
}

#ifdef __SSE2__
// Div255 on eight 16-bit lanes: v / 255 is (v * 0x8081) >> 23 for every v up
// to 255 * 255, the high half of one multiplication shifted.
inline __m128i Div255x8(__m128i v) {
  // The cast only suits the intrinsic's signed parameter: the multiplication reads the lanes as
  // unsigned.
  return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
#endif

template <bool kAbgr, bool kKeepAlpha>
void BlendRow(const uint32_t* src, uint32_t* dst, int n, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
  int i = 0;
#ifdef __SSE2__
  // Two pixels at a time, a channel a 16-bit lane, in the target's order (B, G, R, A).
  const __m128i zero = _mm_setzero_si128();
  // The arguments run from the highest lane down, so blue lands in lane 0 and alpha in lane 3 of
  // each pixel.
  const __m128i mods = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                     static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                     static_cast<short>(mg), static_cast<short>(mb));
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(255);
  for (; i + 2 <= n; i += 2) {
    // A transparent pair leaves the target as it is (but for its alpha byte,
    // cleared where it has none): the corners round a round picture are.
    if (((src[i] | src[i + 1]) >> 24) == 0) {
      if (!kKeepAlpha) {
        dst[i] &= 0x00ffffff;
        dst[i + 1] &= 0x00ffffff;
      }
      continue;
    }
    __m128i s = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), zero);
    // Swaps lanes 0 and 2 of each pixel, so red and blue match the order of mods and of the
    // target.
    if (kAbgr) {
      s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
      s = _mm_shufflehi_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
    }
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
    // A product is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the low half
    // is the whole of it.
    s = Div255x8(_mm_mullo_epi16(s, mods));
    // Copied across the pixel's lanes only after the tint, so the weight already includes the
    // fade.
    __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    // The colour weighted by the alpha; the alpha lane keeps the alpha.
    const __m128i weighted = Div255x8(_mm_mullo_epi16(s, alpha));
    s = _mm_or_si128(_mm_andnot_si128(alphaLanes, weighted), _mm_and_si128(alphaLanes, s));
    __m128i out = _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), d)));
    if (!kKeepAlpha) out = _mm_andnot_si128(alphaLanes, out);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out, zero));
  }
#endif
  // The odd last pixel, or the whole row without SSE2.
  for (; i < n; ++i) dst[i] = BlendPixel<kAbgr, kKeepAlpha>(src[i], dst[i], mr, mg, mb, ma);
}

using Row = void (*)(const uint32_t*, uint32_t*, int, uint32_t, uint32_t, uint32_t, uint32_t);
}  // namespace

// The row loops write through the pixels pointer directly, so a surface that needs locking is
// refused, as is null.
bool CanBlendTintedOnto(const SDL_Surface* surface) {
  return surface &&
         (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888) &&
         !SDL_MUSTLOCK(surface);
}

void BlendTinted(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip, Uint8 r,
                 Uint8 g, Uint8 b, Uint8 a) {
  SDL_Rect area{x, y, picture.w, picture.h}, cut;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  // No overlap draws nothing. Past this line the offsets into the picture and the surface can't be
  // negative.
  if (!SDL_IntersectRect(&area, &clip, &cut) || !SDL_IntersectRect(&cut, &whole, &cut)) return;
  const bool keepAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  // Chosen once a call, which keeps format tests out of the pixel loops.
  const Row row = picture.abgr ? (keepAlpha ? BlendRow<true, true> : BlendRow<true, false>)
                               : (keepAlpha ? BlendRow<false, true> : BlendRow<false, false>);
  const size_t stride = static_cast<size_t>(picture.stride > 0 ? picture.stride : picture.w);
  for (int line = cut.y; line < cut.y + cut.h; ++line) {
    // A picture at x = -3 cut at the surface's left edge has cut.x 0, so reading starts 3 pixels
    // into its row.
    const uint32_t* src = picture.pixels + static_cast<size_t>(line - y) * stride +
                          static_cast<size_t>(cut.x - x);
    // The pitch counts bytes, unlike the picture's stride, so the row is found on a byte pointer
    // before the cast.
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(line) * static_cast<size_t>(surface->pitch)) +
                    cut.x;
    row(src, dst, cut.w, r, g, b, a);
  }
}

namespace {
// v / 255 rounded down, as SDL's fill divides.
inline uint32_t Mul255(uint32_t x, uint32_t y) { return x * y / 255; }

// The colour arrives already multiplied by its alpha; each pixel keeps inva / 255 of itself and
// has that colour added.
template <bool kKeepAlpha>
void FillRow(uint32_t* dst, int n, uint32_t inva, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t a) {
  int i = 0;
#ifdef __SSE2__
  // Four pixels at a time, a channel a 16-bit lane (B, G, R, A): x / 255 is
  // (x * 0x8081) >> 23 for every x up to 255 * 255.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i add = _mm_set_epi16(static_cast<short>(kKeepAlpha ? a : 0), static_cast<short>(pr),
                                    static_cast<short>(pg), static_cast<short>(pb),
                                    static_cast<short>(kKeepAlpha ? a : 0), static_cast<short>(pr),
                                    static_cast<short>(pg), static_cast<short>(pb));
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto blend = [&](__m128i d) {
    __m128i out = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, keep), magic), 7), add);
    return kKeepAlpha ? out : _mm_andnot_si128(alphaLanes, out);
  };
  for (; i + 4 <= n; i += 4) {
    // Unaligned load and store, since the cut may start at any pixel of the row.
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t d = dst[i];
    const uint32_t r = Mul255(inva, (d >> 16) & 0xff) + pr, g = Mul255(inva, (d >> 8) & 0xff) + pg,
                   b = Mul255(inva, d & 0xff) + pb;
    const uint32_t da = kKeepAlpha ? Mul255(inva, d >> 24) + a : 0;
    dst[i] = da << 24 | r << 16 | g << 8 | b;
  }
}
}  // namespace

void BlendFill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_Rect cut;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&rect, &clip, &cut) || !SDL_IntersectRect(&cut, &whole, &cut)) return;
  const uint32_t inva = 255u - a;
  // Worked out once for the whole fill. Red 200 at alpha 128 gives pr 100; over a red of 50 it
  // leaves 127 * 50 / 255 = 24, so 124 is stored.
  const uint32_t pr = Mul255(r, a), pg = Mul255(g, a), pb = Mul255(b, a);
  const bool keepAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int line = cut.y; line < cut.y + cut.h; ++line) {
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(line) * static_cast<size_t>(surface->pitch)) +
                    cut.x;
    if (keepAlpha)
      FillRow<true>(dst, cut.w, inva, pr, pg, pb, a);
    else
      FillRow<false>(dst, cut.w, inva, pr, pg, pb, a);
  }
}
