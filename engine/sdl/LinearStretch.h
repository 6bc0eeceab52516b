#pragma once
// A 32-bit picture resized with bilinear filtering into a buffer of the
// caller's, pixel for pixel as SDL 2.26.5 resizes one on x86-64 with SSE2
// (SDL_SoftStretchLinear: 7-bit fractions, a row and its next weighed in 16
// bits, then two columns in 32, shifted down by 14; the pixels outside the
// middle copy the edge). SDL works that out one pixel at a time, and on a
// picture it makes for every draw; here each column's place and weight is
// worked out once a call, and each source column is weighed between its two
// rows once a destination row (exact in 16 bits, so the result is the same),
// four pixels at a time. The channels are resized alike, whatever their order.
//
// Where SDL resizes with its plain C loop instead (no SSE2: the web build),
// whose pixels differ, Into says it can't and the caller leaves it to SDL.
//
// Lifecycle: one is kept by its user (SdlRenderer, RasterCopies) for as long
// as it draws; it holds only the column table and the row being weighed,
// grown to the largest picture asked for and reused by every call after.
#include <cstdint>
#include <vector>

#include "engine/sdl/TintedBlend.h"

class LinearStretch {
 public:
  // The largest side it resizes from or to; SDL's own limit is larger.
  static constexpr int kMaxSide = 16383;

  // Whether Into gives SDL's pixels here (SSE2, built for it and present).
  static bool Available();
  // `from` (its w x h pixels, rows `stride` apart) resized to w x h, rows
  // `top` to `top + rows` of it (all of them for rows < 0) into `out` (rows w
  // pixels apart): a large picture goes through a small buffer a band at a
  // time. False, with `out` untouched, when it can't: not Available(), a side
  // out of 1 to kMaxSide, or rows outside the picture.
  bool Into(const TintedPicture& from, int w, int h, uint32_t* out, int top = 0, int rows = -1);

 private:
  std::vector<uint32_t> m_columns;  // each destination column's left source column
  std::vector<uint32_t> m_weights;  // and the weights of it and the next, 16 bits each
  std::vector<uint16_t> m_row;      // each source column's channels weighed between two rows, one column over
};
