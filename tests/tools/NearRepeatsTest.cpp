// Near repeats on a level and copies of it made to be one (or just not one),
// as they are and mirrored left to right.
#include <gtest/gtest.h>

#include <vector>

#include "tools/levels/LevelAnalysis.h"
#include "tools/levels/NearRepeats.h"

namespace {

// Beginner level 1 as drawn in the catalogue (row 0 first).
const CatalogueEntry kLevel{4, 5, {0, 0, 0, 4, 1, 6, 0, 0, 4, 6, 0, 3, 0, 0, 3, 1, 5, 0, 0, 0, 0, 4, 6, 0,
                                   0, 0, 0, 2, 0, 0, 0, 0, 4, 6, 0, 0, 0, 0, 2, 4, 5, 0, 1, 0, 3, 6, 1, 0}};

// The level with its columns reversed; bends turn the other way.
CatalogueEntry Mirrored(const CatalogueEntry& e) {
  static const int32_t kFlip[7] = {0, 1, 2, 6, 5, 4, 3};
  CatalogueEntry m{5 - e.start, 5 - e.end, {}};
  for (int cell = 0; cell < 48; ++cell) m.codes[(cell / 6) * 6 + 5 - cell % 6] = kFlip[e.codes[cell]];
  return m;
}

// The level with straight tiles put into its first `count` empty cells.
CatalogueEntry Filled(const CatalogueEntry& e, int count) {
  CatalogueEntry f = e;
  for (int cell = 0; cell < 48 && count > 0; ++cell)
    if (f.codes[cell] == 0) f.codes[cell] = 2, --count;
  return f;
}

CatalogueEntry Moved(const CatalogueEntry& e, int start) {
  CatalogueEntry m = e;
  m.start = start;
  return m;
}

TEST(NearRepeats, PairsBuiltToBeOneOrNot) {
  const uint64_t route = LevelAnalysis::Of(kLevel).routeMask;
  ASSERT_NE(route, 0u);
  ASSERT_EQ(LevelAnalysis::Of(Mirrored(kLevel)).routeMask, NearRepeats::Mirror(route));
  const struct {
    const char* name;
    CatalogueEntry other;
    bool compareRoutes;  // false: the levels are left out of the route test
    bool pair, sameRoute, mirrored;
    int cells;
  } cases[] = {
      {"eight cells apart", Filled(kLevel, 8), false, true, false, false, 8},
      {"nine cells apart", Filled(kLevel, 9), false, false, false, false, 0},
      {"mirrored, eight cells apart", Mirrored(Filled(kLevel, 8)), false, true, false, true, 8},
      {"mirrored, nine cells apart", Mirrored(Filled(kLevel, 9)), false, false, false, false, 0},
      {"another source column", Moved(Filled(kLevel, 1), 3), false, false, false, false, 0},
      {"the same route, nine cells apart", Filled(kLevel, 9), true, true, true, false, 9},
      {"the mirrored route, nine cells apart", Mirrored(Filled(kLevel, 9)), true, true, true, true, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t otherRoute = c.compareRoutes ? LevelAnalysis::Of(c.other).routeMask : 0;
    const std::vector<NearRepeats::Level> levels = {{&kLevel, c.compareRoutes ? route : 0}, {&c.other, otherRoute}};
    const std::vector<NearRepeat> pairs = NearRepeats::Find(levels);
    ASSERT_EQ(pairs.size(), c.pair ? 1u : 0u);
    if (!c.pair) continue;
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 1u);
    EXPECT_EQ(pairs[0].sameRoute, c.sameRoute);
    EXPECT_EQ(pairs[0].mirrored, c.mirrored);
    EXPECT_EQ(pairs[0].differentCells, c.cells);
  }
}

// A level that matches two others is in two pairs; a level never pairs with itself.
TEST(NearRepeats, EachPairOnceAmongMany) {
  const CatalogueEntry near = Filled(kLevel, 3), mirrored = Mirrored(kLevel), far = Filled(kLevel, 20);
  const std::vector<NearRepeats::Level> levels = {{&kLevel, 0}, {&far, 0}, {&near, 0}, {&mirrored, 0}};
  const std::vector<NearRepeat> pairs = NearRepeats::Find(levels);
  ASSERT_EQ(pairs.size(), 3u);  // level-near, level-mirrored, near-mirrored
  EXPECT_EQ(pairs[0].first, 0u);
  EXPECT_EQ(pairs[0].second, 2u);
  EXPECT_EQ(pairs[1].first, 0u);
  EXPECT_EQ(pairs[1].second, 3u);
  EXPECT_EQ(pairs[2].first, 2u);
  EXPECT_EQ(pairs[2].second, 3u);
}

}  // namespace
