#include "engine/sdl/PlainBlend.h"

#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#define AQ_PLAIN_BLEND 1
#include <emmintrin.h>
#if defined(__GNUC__) || defined(__clang__)
#define AQ_PLAIN_AVX2 1
#include <immintrin.h>
#endif
#endif

#ifdef AQ_PLAIN_BLEND
namespace {
// ABGR to ARGB: red and blue change places.
inline __m128i SwapRedBlue(__m128i s) {
  const __m128i low = _mm_set1_epi32(0xff);
  return _mm_or_si128(_mm_andnot_si128(_mm_set1_epi32(0xff00ff), s),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low), _mm_slli_epi32(_mm_and_si128(s, low), 16)));
}

// Four pixels blended as SDL's blitter for the source blends them; the
// result in the target's order (A, R, G, B from the top byte down).
template <bool kAbgr>
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  if (kAbgr) s = SwapRedBlue(s);
  const __m128i alpha = _mm_and_si128(s, alphaMask);
  const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaMask);
  if (_mm_movemask_epi8(clear) == 0xffff) return d;
  if (_mm_movemask_epi8(opaque) == 0xffff) return s;
  // A channel a 16-bit lane, two pixels a half (B, G, R, A).
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    if (kAbgr) {
      // (s * a + d * (256 - a)) >> 8; the alpha lane (a * 256 + d * (255 - a)) >> 8.
      const __m128i sm = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(256)));
      const __m128i dm = _mm_sub_epi16(_mm_set_epi16(255, 256, 256, 256, 255, 256, 256, 256), a);
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, sm), _mm_mullo_epi16(d16, dm)), 8);
    }
    // (s * a >> 8) + (d * (255 - a) >> 8); the alpha lane's s weighs 255.
    const __m128i sm = _mm_or_si128(a, _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i dm = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, sm), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, dm), 8));
  };
  const __m128i blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
  return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, kept));
}

// Four pixels copied as SDL copies them: onto ARGB8888 an ARGB8888 source
// as it is, an ABGR8888 one with red and blue swapped; onto RGB888 the
// unused byte cleared from an ARGB8888 source, left as it was by an
// ABGR8888 one.
template <bool kAbgr, bool kRgb888>
inline __m128i Copy4(__m128i s, __m128i d) {
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
  if (kAbgr) s = SwapRedBlue(s);
  if (!kRgb888) return s;
  return kAbgr ? _mm_or_si128(_mm_andnot_si128(top, s), _mm_and_si128(top, d)) : _mm_andnot_si128(top, s);
}

// `four` over a row of n pixels, four at a time; the last ones through the
// same steps from a row of four (a clear pixel past the end changes nothing).
template <__m128i (*kFour)(__m128i, __m128i)>
void Row(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), kFour(s, d));
  }
  if (i == n) return;
  uint32_t s[4] = {}, d[4] = {};
  const size_t left = static_cast<size_t>(n - i) * sizeof(uint32_t);
  std::memcpy(s, src + i, left);
  std::memcpy(d, dst + i, left);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), kFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(d))));
  std::memcpy(dst + i, d, left);
}

using RowFn = void (*)(const uint32_t*, uint32_t*, int);

#ifdef AQ_PLAIN_AVX2
// SwapRedBlue on eight pixels.
__attribute__((target("avx2"))) inline __m256i SwapRedBlueAvx2(__m256i s) {
  return _mm256_shuffle_epi8(s, _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5,
                                                 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
}

// Copy4<true, true> eight pixels at a time where the processor has AVX2 (the
// backdrop under every repainted area: most of a frame's pixels); the last
// ones through the same row of four, as below.
__attribute__((target("avx2"))) void CopyAbgrOntoRgb888Avx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = SwapRedBlueAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_andnot_si256(top, s), _mm256_and_si256(top, d)));
  }
  if (i < n) Row<Copy4<true, true>>(src + i, dst + i, n - i);
}

// Two pixels of each 128-bit lane, a channel a 16-bit lane (B, G, R, A):
// (s * a + d * (256 - a)) >> 8; the alpha lane (a * 256 + d * (255 - a)) >> 8.
__attribute__((target("avx2"))) inline __m256i HalfAbgrAvx2(__m256i s16, __m256i d16, __m256i alphaLanes,
                                                            __m256i sourceOnAlpha, __m256i targetWeight) {
  __m256i a = _mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i sm = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, a), sourceOnAlpha);
  const __m256i dm = _mm256_sub_epi16(targetWeight, a);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, sm), _mm256_mullo_epi16(d16, dm)), 8);
}

// Blend4<true> eight pixels at a time, by the same steps: an ABGR8888
// picture blended as SDL blends it, the tiles and the board's plate.
__attribute__((target("avx2"))) void BlendAbgrAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i sourceOnAlpha = _mm256_and_si256(alphaLanes, _mm256_set1_epi16(256));
  const __m256i targetWeight =
      _mm256_set_epi16(255, 256, 256, 256, 255, 256, 256, 256, 255, 256, 256, 256, 255, 256, 256, 256);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = SwapRedBlueAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    const __m256i alpha = _mm256_and_si256(s, alphaMask);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), opaque = _mm256_cmpeq_epi32(alpha, alphaMask);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // Unpacked and packed within each 128-bit lane: the pixels come back in their order.
    const __m256i blended = _mm256_packus_epi16(
        HalfAbgrAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), alphaLanes, sourceOnAlpha, targetWeight),
        HalfAbgrAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), alphaLanes, sourceOnAlpha, targetWeight));
    const __m256i kept = _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_andnot_si256(clear, blended));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_andnot_si256(opaque, kept)));
  }
  if (i < n) Row<Blend4<true>>(src + i, dst + i, n - i);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The row that blends a picture onto a surface: ABGR eight at a time where it can.
RowFn BlendRow(bool abgr) {
#ifdef AQ_PLAIN_AVX2
  if (abgr && HasAvx2()) return BlendAbgrAvx2;
#endif
  return abgr ? Row<Blend4<true>> : Row<Blend4<false>>;
}

// The row that copies a picture onto a surface: ABGR onto RGB888 eight at a time where it can.
RowFn CopyRow(bool abgr, bool rgb888) {
#ifdef AQ_PLAIN_AVX2
  if (abgr && rgb888 && HasAvx2()) return CopyAbgrOntoRgb888Avx2;
#endif
  return abgr ? (rgb888 ? Row<Copy4<true, true>> : Row<Copy4<true, false>>)
              : (rgb888 ? Row<Copy4<false, true>> : Row<Copy4<false, false>>);
}

// `row` over every row of `picture` at (x, y) that lands on `surface` inside `clip`.
void EachRow(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip, RowFn row) {
  SDL_Rect area{x, y, picture.w, picture.h}, cut;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&area, &clip, &cut) || !SDL_IntersectRect(&cut, &whole, &cut)) return;
  const size_t stride = static_cast<size_t>(picture.stride > 0 ? picture.stride : picture.w);
  for (int line = cut.y; line < cut.y + cut.h; ++line) {
    const uint32_t* src = picture.pixels + static_cast<size_t>(line - y) * stride + static_cast<size_t>(cut.x - x);
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<size_t>(line) * static_cast<size_t>(surface->pitch)) +
                    cut.x;
    row(src, dst, cut.w);
  }
}

// Whether the SDL this runs with draws by the blitters above: the ones of
// 2.26 (read from its source) on a processor with MMX, which SDL asks for.
bool SdlBlitsAsKnown() {
  static const bool known = [] {
    SDL_version v;
    SDL_GetVersion(&v);
    return v.major == 2 && v.minor == 26 && SDL_HasMMX();
  }();
  return known;
}
}  // namespace
#endif

bool CanBlendPlainOnto(const SDL_Surface* surface) {
#ifdef AQ_PLAIN_BLEND
  return CanBlendTintedOnto(surface) && SdlBlitsAsKnown();
#else
  (void)surface;
  return false;
#endif
}

void BlendPlain(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip) {
#ifdef AQ_PLAIN_BLEND
  EachRow(picture, x, y, surface, clip, BlendRow(picture.abgr));
#else
  (void)picture, (void)x, (void)y, (void)surface, (void)clip;
#endif
}

void CopyPlain(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip) {
#ifdef AQ_PLAIN_BLEND
  EachRow(picture, x, y, surface, clip, CopyRow(picture.abgr, surface->format->format == SDL_PIXELFORMAT_RGB888));
#else
  (void)picture, (void)x, (void)y, (void)surface, (void)clip;
#endif
}

bool ToOutputFormat(const TintedPicture& picture, const SDL_Surface* surface, uint32_t* out) {
#ifdef AQ_PLAIN_BLEND
  if (!CanBlendPlainOnto(surface)) return false;
  const bool rgb888 = surface->format->format == SDL_PIXELFORMAT_RGB888;
  const size_t stride = static_cast<size_t>(picture.stride > 0 ? picture.stride : picture.w);
  for (int y = 0; y < picture.h; ++y) {
    const uint32_t* src = picture.pixels + static_cast<size_t>(y) * stride;
    uint32_t* dst = out + static_cast<size_t>(y) * static_cast<size_t>(picture.w);
    for (int x = 0; x < picture.w; ++x) {
      uint32_t p = src[x];
      if (picture.abgr) p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
      dst[x] = rgb888 ? (picture.abgr ? p | 0xff000000u : p & 0x00ffffffu) : p;
    }
  }
  return true;
#else
  (void)picture, (void)surface, (void)out;
  return false;
#endif
}

void CopyRows(const TintedPicture& picture, int x, int y, SDL_Surface* surface, const SDL_Rect& clip) {
  SDL_Rect area{x, y, picture.w, picture.h}, cut;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&area, &clip, &cut) || !SDL_IntersectRect(&cut, &whole, &cut)) return;
  const size_t stride = static_cast<size_t>(picture.stride > 0 ? picture.stride : picture.w);
  const size_t bytes = static_cast<size_t>(cut.w) * sizeof(uint32_t);
  for (int line = cut.y; line < cut.y + cut.h; ++line)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                    static_cast<size_t>(line) * static_cast<size_t>(surface->pitch) +
                    static_cast<size_t>(cut.x) * sizeof(uint32_t),
                picture.pixels + static_cast<size_t>(line - y) * stride + static_cast<size_t>(cut.x - x), bytes);
}
