#include "engine/DamageRegion.h"

#include <limits>

namespace {
// The pixels a join adds over what the two rectangles hold on their own.
long long JoinCost(const PixelRect& a, const PixelRect& b) {
  return a.Union(b).Area() - a.Area() - b.Area() + a.Intersect(b).Area();
}
}  // namespace

void DamageRegion::Reset(PixelRect output) {
  m_output = output;
  m_areas.clear();
}

void DamageRegion::Add(const PixelRect& r) {
  const PixelRect cut = r.Intersect(m_output);
  if (cut.Empty()) return;
  // First fit: most frames add many small rectangles that lie close together.
  for (PixelRect& a : m_areas)
    if (a.Overlaps(cut) || JoinCost(a, cut) < kAreaCost) {
      a = a.Union(cut);
      return;
    }
  m_areas.push_back(cut);
}

void DamageRegion::Grow(size_t i, const PixelRect& r) { m_areas[i] = m_areas[i].Union(r.Intersect(m_output)); }

void DamageRegion::JoinCheapPairs() {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < m_areas.size() && !joined; ++i)
      for (size_t j = i + 1; j < m_areas.size(); ++j)
        if (m_areas[i].Overlaps(m_areas[j]) || JoinCost(m_areas[i], m_areas[j]) < kAreaCost) {
          m_areas[i] = m_areas[i].Union(m_areas[j]);
          m_areas.erase(m_areas.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
  }
}

void DamageRegion::Merge() {
  JoinCheapPairs();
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
    JoinCheapPairs();
  }
}

long long DamageRegion::Area() const {
  long long sum = 0;
  for (const PixelRect& a : m_areas) sum += a.Area();
  return sum;
}
