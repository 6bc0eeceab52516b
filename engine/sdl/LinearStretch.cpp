#include "engine/sdl/LinearStretch.h"

#include <SDL.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr int kOne = 128;  // a whole pixel, in the 7-bit fractions SDL weighs with

// Where destination pixel i of `dst` takes its source from along a side of
// `src` pixels: the first of the two source pixels it lies between, and the
// weight of the second. SDL's steps: pixel centres in 16.16 fixed point,
// rounded as it rounds them; those before the first centre or past the last
// but one take the edge pixel whole.
struct Tap {
  int index, frac;
};
class Side {
 public:
  Side(int src, int dst) : m_src(src) {
    m_step = static_cast<int>((static_cast<uint32_t>(src) << 16) / static_cast<uint32_t>(dst));
    m_start = static_cast<int>((static_cast<int64_t>(m_step) * 32768 + 0x8000) >> 16) - 32768;
  }
  Tap At(int i) const {
    const int fp = m_start + i * m_step;
    if (fp < 0) return {0, 0};
    const int index = fp >> 16;
    if (index > m_src - 2) return {m_src - 1, 0};
    return {index, (fp >> 9) & (kOne - 1)};
  }

 private:
  int m_src, m_step, m_start;
};

#ifdef __SSE2__
// Each of `n` pixels' channels of row0 and row1 weighed: row0's by kOne - f, row1's by f.
void WeighRows(const uint32_t* row0, const uint32_t* row1, int n, int f, uint16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w0 = _mm_set1_epi16(static_cast<short>(kOne - f)), w1 = _mm_set1_epi16(static_cast<short>(f));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + x));
    const __m128i lo =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
    const __m128i hi =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 8), hi);
  }
  for (; x < n; ++x)
    for (int c = 0; c < 4; ++c)
      out[4 * x + c] = static_cast<uint16_t>(((row0[x] >> (8 * c)) & 0xff) * static_cast<uint32_t>(kOne - f) +
                                             ((row1[x] >> (8 * c)) & 0xff) * static_cast<uint32_t>(f));
}

// One destination pixel's four channels, from the weighed row at source
// column `index` and the next: SDL's madd of the pair, shifted down by 14.
inline __m128i Weigh(const uint16_t* row, uint32_t index, uint32_t weights) {
  // Two loads of a column each: one of both would straddle the rows' last stores.
  const __m128i left = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4 * index));
  const __m128i right = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4 * index + 4));
  return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), _mm_set1_epi32(static_cast<int>(weights))), 14);
}

void WeighColumns(const uint16_t* row, const uint32_t* columns, const uint32_t* weights, int n, uint32_t* out) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i a = _mm_packs_epi32(Weigh(row, columns[x], weights[x]), Weigh(row, columns[x + 1], weights[x + 1]));
    const __m128i b =
        _mm_packs_epi32(Weigh(row, columns[x + 2], weights[x + 2]), Weigh(row, columns[x + 3], weights[x + 3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
  }
  const __m128i zero = _mm_setzero_si128();
  for (; x < n; ++x)
    out[x] = static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(Weigh(row, columns[x], weights[x]), zero), zero)));
}
#endif
}  // namespace

bool LinearStretch::Available() {
#ifdef __SSE2__
  static const bool present = SDL_HasSSE2();
  return present;
#else
  return false;
#endif
}

bool LinearStretch::Into(const TintedPicture& from, int w, int h, uint32_t* out, int top, int rows) {
  const int sw = from.w, sh = from.h;
  if (rows < 0) rows = h - top;
  if (!Available() || sw < 1 || sh < 1 || w < 1 || h < 1 || sw > kMaxSide || sh > kMaxSide || w > kMaxSide ||
      h > kMaxSide || top < 0 || top + rows > h)
    return false;
#ifdef __SSE2__
  const size_t stride = static_cast<size_t>(from.stride > 0 ? from.stride : sw);
  m_columns.resize(static_cast<size_t>(w));
  m_weights.resize(static_cast<size_t>(w));
  const Side across(sw, w);
  for (int x = 0; x < w; ++x) {
    const Tap t = across.At(x);
    m_columns[static_cast<size_t>(x)] = static_cast<uint32_t>(t.index);
    m_weights[static_cast<size_t>(x)] = static_cast<uint32_t>(t.frac) << 16 | static_cast<uint32_t>(kOne - t.frac);
  }
  // One column more than the picture's: the last one's pair is read, with no weight.
  m_row.resize(4 * (static_cast<size_t>(sw) + 1));
  std::memset(m_row.data() + 4 * static_cast<size_t>(sw), 0, 4 * sizeof(uint16_t));
  const Side down(sh, h);
  Tap before{-1, 0};
  for (int y = top; y < top + rows; ++y) {
    uint32_t* line = out + static_cast<size_t>(y - top) * static_cast<size_t>(w);
    const Tap t = down.At(y);
    if (t.index == before.index && t.frac == before.frac) {
      // The edge rows, all the same.
      std::memcpy(line, line - w, static_cast<size_t>(w) * sizeof(uint32_t));
      continue;
    }
    before = t;
    const uint32_t* row0 = from.pixels + static_cast<size_t>(t.index) * stride;
    const uint32_t* row1 = t.frac > 0 ? row0 + stride : row0;
    WeighRows(row0, row1, sw, t.frac, m_row.data());
    WeighColumns(m_row.data(), m_columns.data(), m_weights.data(), w, line);
  }
  return true;
#else
  (void)out;
  return false;
#endif
}
