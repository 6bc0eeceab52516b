// The compiled-in catalogue as the game loads it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/CatalogueVersion.h"
#include "game/levels/LevelPath.h"
#include "game/levels/PackInfo.h"
#include "game/levels/World.h"

namespace {

// The levels drawn in advance, top row first, one string of six codes per row.
struct Drawing {
  const char* pack;
  int id;
  int start, end;
  const char* rows[8];
};
const Drawing kDrawings[] = {
    {"beginner", 1, 4, 5, {"103610", "002450", "004600", "000200", "000460", "003150", "004603", "000416"}},
    {"beginner", 2, 4, 0, {"000010", "031150", "020000", "350004", "460000", "350000", "200000", "100060"}},
    {"medium", 1, 2, 5, {"001043", "014160", "002546", "013115", "004166", "060046", "000535", "000446"}},
    {"hard", 1, 4, 3, {"413154", "044116", "603115", "004165", "063150", "004116", "231115", "041600"}},
    {"extra", 1, 2, 1, {"004116", "000315", "003500", "315010", "200000", "263116", "415362", "531545"}},
};

TEST(Catalogue, DrawnLevelsAreKeptAsDrawn) {
  for (const Drawing& d : kDrawings) {
    SCOPED_TRACE(std::string(d.pack) + " " + std::to_string(d.id));
    std::unique_ptr<World> world = MakeWorldByKey(d.pack);
    const Level* level = world->Get(d.id);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->start, d.start);
    EXPECT_EQ(level->end, d.end);
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 6; ++column)
        EXPECT_EQ(level->grid[static_cast<size_t>(row)][static_cast<size_t>(column)], d.rows[7 - row][column] - '0')
            << "row " << row << " column " << column;
  }
}

TEST(Catalogue, FillCopiesEachTableInOrder) {
  for (const PackInfo& pack : PackInfo::All()) {
    SCOPED_TRACE(pack.key);
    std::unique_ptr<World> world = MakeWorldByKey(pack.key);
    const std::span<const CatalogueEntry> table = pack.table;
    ASSERT_EQ(world->Count(), static_cast<int>(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
      const Level& level = world->Get()[i];
      ASSERT_EQ(level.start, table[i].start) << "level " << i + 1;
      ASSERT_EQ(level.end, table[i].end) << "level " << i + 1;
      ASSERT_EQ(std::memcmp(level.grid.data(), table[i].codes, sizeof table[i].codes), 0) << "level " << i + 1;
    }
  }
}

// Every level can be solved along its drawn orientations, with a tile at both
// ends. On any source-to-drain path every bend that turns one way is matched by
// one that turns back, so codes 3 and 5 (and 4 and 6) come in equal numbers.
TEST(Catalogue, EveryLevelHasItsSolvedPath) {
  for (const PackInfo& pack : PackInfo::All()) {
    std::unique_ptr<World> world = MakeWorldByKey(pack.key);
    for (int id = 1; id <= world->Count(); ++id) {
      const Level& level = *world->Get(id);
      SCOPED_TRACE(std::string(pack.key) + " " + std::to_string(id));
      EXPECT_NE(level.grid[7][static_cast<size_t>(level.start)], 0);
      EXPECT_NE(level.grid[0][static_cast<size_t>(level.end)], 0);
      const LevelPath path = LevelPath::Trace(level);
      ASSERT_TRUE(path.Reached()) << path.Reason();
      int bends[7] = {};
      for (const LevelPath::Cell& c : path.Cells())
        ++bends[level.grid[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)]];
      EXPECT_EQ(bends[3], bends[5]);
      EXPECT_EQ(bends[4], bends[6]);
    }
  }
}

}  // namespace

// The version stamped on the catalogue is the one of these tables: a table
// changed by hand, not by `aqueduct-levels generate` (which bumps the
// version), would leave old records on new levels.
TEST(Catalogue, TheVersionStampIsOfTheTablesBuiltIn) {
  EXPECT_EQ(CatalogueFingerprint(), kCatalogueStamp.fingerprint);
  EXPECT_EQ(kCatalogueVersion, kCatalogueStamp.version);
  EXPECT_GE(kCatalogueVersion, 2);  // the first was the catalogue before the stamp
}
