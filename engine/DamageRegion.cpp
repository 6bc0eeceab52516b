#include "engine/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace {
// The pixels a join adds over what the two rectangles hold on their own.
long long JoinCost(const PixelRect& a, const PixelRect& b) {
  return a.Union(b).Area() - a.Area() - b.Area() + a.Intersect(b).Area();
}

// The parts of `r` outside `a` (which it overlaps): above, below, left and right of it; some may be empty.
struct Outside {
  PixelRect parts[4];
};
Outside OutsideOf(const PixelRect& r, const PixelRect& a) {
  const int top = std::max(r.y, a.y), bottom = std::min(r.Bottom(), a.Bottom());
  return {{{r.x, r.y, r.w, a.y - r.y},
           {r.x, a.Bottom(), r.w, r.Bottom() - a.Bottom()},
           {r.x, top, a.x - r.x, bottom - top},
           {a.Right(), top, r.Right() - a.Right(), bottom - top}}};
}
}  // namespace

void DamageRegion::Reset(PixelRect output) {
  m_output = output;
  m_areas.clear();
}

void DamageRegion::Add(const PixelRect& r) {
  const PixelRect cut = r.Intersect(m_output);
  if (!cut.Empty()) AddFrom(cut, 0);
}

void DamageRegion::AddFrom(const PixelRect& r, size_t from) {
  // First fit: most frames add many small rectangles that lie close together.
  for (size_t i = from; i < m_areas.size(); ++i) {
    const PixelRect a = m_areas[i];
    if (a.Contains(r)) return;
    if (JoinCost(a, r) < kAreaCost && Clear(a.Union(r), i, i)) {
      m_areas[i] = a.Union(r);
      return;
    }
    if (!a.Overlaps(r)) continue;
    for (const PixelRect& part : OutsideOf(r, a).parts)
      if (!part.Empty()) AddFrom(part, i + 1);
    return;
  }
  m_areas.push_back(r);
}

bool DamageRegion::Clear(const PixelRect& r, size_t i, size_t j) const {
  for (size_t k = 0; k < m_areas.size(); ++k)
    if (k != i && k != j && m_areas[k].Overlaps(r) && JoinCost(r, m_areas[k]) >= kAreaCost) return false;
  return true;
}

void DamageRegion::Grow(size_t i, const PixelRect& r) { m_areas[i] = m_areas[i].Union(r.Intersect(m_output)); }

void DamageRegion::JoinCheapPairs(int cuts) {
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < m_areas.size() && !changed; ++i)
      for (size_t j = i + 1; j < m_areas.size(); ++j) {
        const bool overlap = m_areas[i].Overlaps(m_areas[j]);
        // While cutting, a join may not reach into a third rectangle it would
        // be cut against: pieces cut apart would join again round the one
        // they were cut from.
        const bool cheap = JoinCost(m_areas[i], m_areas[j]) < kAreaCost &&
                           (cuts <= 0 || Clear(m_areas[i].Union(m_areas[j]), i, j));
        if (!overlap && !cheap) continue;
        if (cheap || cuts <= 0) {
          m_areas[i] = m_areas[i].Union(m_areas[j]);
          m_areas.erase(m_areas.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
          --cuts;
          const Outside outside = OutsideOf(m_areas[j], m_areas[i]);
          m_areas.erase(m_areas.begin() + static_cast<std::ptrdiff_t>(j));
          for (const PixelRect& part : outside.parts)
            if (!part.Empty()) m_areas.push_back(part);
        }
        changed = true;
        break;
      }
  }
}

void DamageRegion::Merge(Overlap overlap) {
  JoinCheapPairs(overlap == Overlap::Cut ? kMaxCuts : 0);
  while (m_areas.size() > kMaxAreas) {
    size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < m_areas.size(); ++i)
      for (size_t j = i + 1; j < m_areas.size(); ++j)
        if (long long cost = JoinCost(m_areas[i], m_areas[j]); cost < best) {
          best = cost;
          bi = i;
          bj = j;
        }
    m_areas[bi] = m_areas[bi].Union(m_areas[bj]);
    m_areas.erase(m_areas.begin() + static_cast<std::ptrdiff_t>(bj));
    // Joining only from here on: each step holds one rectangle fewer.
    JoinCheapPairs(0);
  }
}

long long DamageRegion::Area() const {
  long long sum = 0;
  for (const PixelRect& a : m_areas) sum += a.Area();
  return sum;
}
