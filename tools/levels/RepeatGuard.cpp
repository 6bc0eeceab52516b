/*
 * Keeps three indexes of the levels taken so far: whole grids, shape classes by source and drain
 * columns, and routes. Free asks all three and Take feeds all three, so a level counts against
 * later ones only once Take has been called for it.
 */
#include "tools/levels/RepeatGuard.h"

#include <algorithm>
#include <bit>

#include "tools/levels/NearRepeats.h"

namespace {
constexpr int kColumns = 6;

std::array<int32_t, 48> GridOf(const CatalogueEntry& entry) {
  std::array<int32_t, 48> grid;
  std::copy(std::begin(entry.codes), std::end(entry.codes), grid.begin());
  return grid;
}
}  // namespace

RepeatGuard::Classes RepeatGuard::ClassesOf(const CatalogueEntry& e) {
  Classes c;
  for (int i = 0; i < 48; ++i) {
    if (e.codes[i] == 1 || e.codes[i] == 2) c.straight |= uint64_t{1} << i;
    if (e.codes[i] >= 3 && e.codes[i] <= 6) c.bent |= uint64_t{1} << i;
  }
  return c;
}

// One lookup covers both orientations, because Take stores the mirrored route too.
bool RepeatGuard::RouteFree(uint64_t routeMask) const { return !m_routes.count(routeMask); }

int RepeatGuard::Nearest(const CatalogueEntry& entry) const {
  const Classes own = ClassesOf(entry);
  const Classes mirrored{NearRepeats::Mirror(own.straight), NearRepeats::Mirror(own.bent)};
  auto cells = [](const Classes& a, const Classes& b) {
    return std::popcount((a.straight ^ b.straight) | (a.bent ^ b.bent));
  };
  // No two boards can differ in more than 48 cells, so this start value never hides a smaller
  // count.
  int nearest = 48;
  if (const auto same = m_byColumns.find({entry.start, entry.end}); same != m_byColumns.end())
    for (const Classes& other : same->second) nearest = std::min(nearest, cells(own, other));
  // A level whose columns mirror this one's, compared with this one mirrored.
  const auto mirror = m_byColumns.find({kColumns - 1 - entry.start, kColumns - 1 - entry.end});
  if (mirror != m_byColumns.end())
    for (const Classes& other : mirror->second) nearest = std::min(nearest, cells(mirrored, other));
  return nearest;
}

bool RepeatGuard::Free(const CatalogueEntry& entry, uint64_t routeMask) const {
  // Nearest scans whole buckets, so it runs last. The grid lookup also catches an equal grid under
  // other columns, which Nearest never compares. A distance of 8 is refused, 9 passes.
  return RouteFree(routeMask) && !m_grids.count(GridOf(entry)) && Nearest(entry) > NearRepeat::kMostCells;
}

void RepeatGuard::Take(const CatalogueEntry& entry, uint64_t routeMask) {
  m_grids.insert(GridOf(entry));
  m_byColumns[{entry.start, entry.end}].push_back(ClassesOf(entry));
  m_routes.insert(routeMask);
  m_routes.insert(NearRepeats::Mirror(routeMask));
}
