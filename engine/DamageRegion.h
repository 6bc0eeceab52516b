#pragma once
// The part of the output a frame repaints: a few rectangles of whole pixels
// that do not overlap.
//
// Each rectangle repainted costs a fill and a pass over the frame's commands
// besides its pixels, so rectangles close together are joined when the pixels
// the join adds cost less than a rectangle of its own would (kAreaCost), and
// at most kMaxAreas are kept (the pairs whose join adds least go first).
// Where two overlap and their join would add more, the one added later keeps
// only what lies outside the other, in up to four pieces: the tiles pulsing
// along a winding path repaint as the tiles, not as the box round the path.
//
// Lifecycle: Reset() for the output of the next frame, Add() what changed,
// Merge(Overlap::Cut) once; Grow() may widen a rectangle, after which Merge()
// runs again, joining what overlaps then (a widened rectangle must stay whole:
// it holds a picture that may not be cut).
#include <cstddef>
#include <vector>

#include "engine/Math.h"

class DamageRegion {
 public:
  static constexpr long long kAreaCost = 64 * 64;
  static constexpr size_t kMaxAreas = 8;
  // How many times one Merge may cut a rectangle before it only joins.
  static constexpr int kMaxCuts = 64;

  // What Merge does with two rectangles that overlap and cost more joined.
  enum class Overlap { Join, Cut };

  void Reset(PixelRect output);
  // Adds a rectangle, cut to the output; an empty one adds nothing.
  void Add(const PixelRect& r);
  void Merge(Overlap overlap = Overlap::Join);
  // Widens area `i` to hold `r` too (cut to the output).
  void Grow(size_t i, const PixelRect& r);

  const std::vector<PixelRect>& Areas() const { return m_areas; }
  bool Empty() const { return m_areas.empty(); }
  long long Area() const;
  const PixelRect& Output() const { return m_output; }

 private:
  // Adds what of `r` the areas from `from` on do not hold.
  void AddFrom(const PixelRect& r, size_t from);
  // Whether every area but `i` and `j` that `r` overlaps is cheap to join with it.
  bool Clear(const PixelRect& r, size_t i, size_t j) const;
  // Joins every pair that overlaps or whose join costs less than two areas;
  // with `cuts` left, an overlapping pair that costs more is cut apart instead.
  void JoinCheapPairs(int cuts);

  PixelRect m_output;
  std::vector<PixelRect> m_areas;
};
