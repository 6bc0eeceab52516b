/*
 * Reduces each level to two masks of shape classes, groups the levels by source and drain columns
 * and again by route, and compares pairs only inside those groups. Hits from both passes go into
 * one map keyed by the index pair, where the first entry stays. The pass over columns must
 * therefore run before the pass over routes, or a pair that meets both tests would be labelled by
 * its route.
 */
#include "tools/levels/NearRepeats.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <utility>

namespace {
constexpr int kColumns = 6;
constexpr int kRows = 8;

struct Classes {
  uint64_t straight = 0;
  uint64_t bent = 0;
};

Classes ClassesOf(const CatalogueEntry& e) {
  Classes c;
  for (int i = 0; i < kColumns * kRows; ++i) {
    if (e.codes[i] == 1 || e.codes[i] == 2) c.straight |= uint64_t{1} << i;
    if (e.codes[i] >= 3 && e.codes[i] <= 6) c.bent |= uint64_t{1} << i;
  }
  return c;
}

// A cell that is straight in one level and bent in the other differs in both masks; the OR makes
// it count once, not twice.
int Differing(const Classes& a, const Classes& b) {
  return std::popcount((a.straight ^ b.straight) | (a.bent ^ b.bent));
}
}  // namespace

// Bit 8 (row 1, column 2) moves to 1 * 6 + 5 - 2 = 9. Mirroring twice gives the mask back.
uint64_t NearRepeats::Mirror(uint64_t mask) {
  uint64_t mirrored = 0;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if (mask >> (row * kColumns + column) & 1) mirrored |= uint64_t{1} << (row * kColumns + kColumns - 1 - column);
  return mirrored;
}

std::vector<NearRepeat> NearRepeats::Find(std::span<const Level> levels) {
  std::vector<Classes> classes, mirroredClasses;
  std::map<std::pair<int, int>, std::vector<size_t>> byColumns;
  std::map<uint64_t, std::vector<size_t>> byRoute;  // keyed by the smaller of the mask and its mirror
  for (size_t i = 0; i < levels.size(); ++i) {
    const CatalogueEntry& e = *levels[i].entry;
    classes.push_back(ClassesOf(e));
    mirroredClasses.push_back({Mirror(classes.back().straight), Mirror(classes.back().bent)});
    byColumns[{e.start, e.end}].push_back(i);
    // Mask 0 has to stay out, or all levels without a route would pair up as equal.
    if (levels[i].routeMask) byRoute[std::min(levels[i].routeMask, Mirror(levels[i].routeMask))].push_back(i);
  }

  std::map<std::pair<size_t, size_t>, NearRepeat> found;
  auto note = [&](size_t a, size_t b, bool sameRoute, bool mirrored, int cells) {
    if (a == b) return;
    if (a > b) std::swap(a, b);
    // try_emplace leaves an earlier entry alone. The mirrored pass meets each pair from both
    // buckets, and the second visit changes nothing.
    found.try_emplace({a, b}, NearRepeat{a, b, sameRoute, mirrored, cells});
  };

  for (const auto& [columns, members] : byColumns) {
    for (size_t x = 0; x < members.size(); ++x)
      for (size_t y = x + 1; y < members.size(); ++y) {
        const int cells = Differing(classes[members[x]], classes[members[y]]);
        if (cells <= NearRepeat::kMostCells) note(members[x], members[y], false, false, cells);
      }
    // Each level against the mirrors of those whose columns mirror its own.
    const auto mirror = byColumns.find({kColumns - 1 - columns.first, kColumns - 1 - columns.second});
    if (mirror == byColumns.end()) continue;
    for (size_t a : members)
      for (size_t b : mirror->second) {
        const int cells = Differing(classes[a], mirroredClasses[b]);
        if (cells <= NearRepeat::kMostCells) note(a, b, false, true, cells);
      }
  }

  for (const auto& [key, members] : byRoute)
    for (size_t x = 0; x < members.size(); ++x)
      for (size_t y = x + 1; y < members.size(); ++y) {
        const size_t a = members[x], b = members[y];
        // Members share a key, so unequal masks can only be mirrors of each other.
        const bool mirrored = levels[a].routeMask != levels[b].routeMask;
        note(a, b, true, mirrored, Differing(classes[a], mirrored ? mirroredClasses[b] : classes[b]));
      }

  std::vector<NearRepeat> pairs;
  for (const auto& [key, pair] : found) pairs.push_back(pair);
  return pairs;
}
