#pragma once
// The part of the output a frame repaints: a few rectangles of whole pixels
// that do not overlap.
//
// Each rectangle repainted costs a fill and a pass over the frame's commands
// besides its pixels, so rectangles close together are joined when the pixels
// the join adds cost less than a rectangle of its own would (kAreaCost), and
// at most kMaxAreas are kept (the pairs whose join adds least go first).
//
// Lifecycle: Reset() for the output of the next frame, Add() what changed,
// Merge() once; Grow() may widen a rectangle, after which Merge() runs again.
#include <cstddef>
#include <vector>

#include "engine/Math.h"

class DamageRegion {
 public:
  static constexpr long long kAreaCost = 64 * 64;
  static constexpr size_t kMaxAreas = 8;

  void Reset(PixelRect output);
  // Adds a rectangle, cut to the output; an empty one adds nothing.
  void Add(const PixelRect& r);
  void Merge();
  // Widens area `i` to hold `r` too (cut to the output).
  void Grow(size_t i, const PixelRect& r);

  const std::vector<PixelRect>& Areas() const { return m_areas; }
  bool Empty() const { return m_areas.empty(); }
  long long Area() const;
  const PixelRect& Output() const { return m_output; }

 private:
  // Joins every pair that overlaps or whose join costs less than two areas.
  void JoinCheapPairs();

  PixelRect m_output;
  std::vector<PixelRect> m_areas;
};
