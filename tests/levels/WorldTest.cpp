// The level and pack model: counting, look-ups, lazy filling, progress rules
// and the hand-over record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Prefs.h"
#include "game/levels/Intent.h"
#include "game/levels/Level.h"
#include "game/levels/World.h"

namespace {

// Worlds read and write their progress through the shared Prefs::Current(), so the store is
// swapped for one in memory before a test and again after it. Otherwise records set by one test
// would unlock levels in the next.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Current().OpenInMemory(); }
  void TearDown() override { Prefs::Current().OpenInMemory(); }
};

TEST_F(WorldTest, LevelCountsItsNonEmptyCells) {
  // The braces zero the whole grid, and zero is the empty cell.
  Level::Grid grid{};
  EXPECT_EQ(Level(1, 0, grid).Count(), 0);
  grid[0][0] = 1;
  grid[7][5] = 6;
  grid[3][2] = 7;   // no tile is built for it, yet the cell is not empty
  grid[4][4] = -1;
  // The four cells set above hold 1, 6, 7 and -1. Anything other than zero counts, including
  // negative values and numbers without a tile.
  EXPECT_EQ(Level(1, 0, grid).Count(), 4);
  WorldBeginner beginner;
  EXPECT_EQ(beginner.Get(1)->Count(), 21);
}

TEST_F(WorldTest, PacksHoldTheirLevelsAndNoneBeyond) {
  const struct {
    const char* key;
    int levels;
  } packs[] = {{"beginner", 800}, {"medium", 800}, {"hard", 800}, {"extra", 1100}};
  for (const auto& pack : packs) {
    SCOPED_TRACE(pack.key);
    std::unique_ptr<World> world = MakeWorldByKey(pack.key);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Key(), pack.key);
    EXPECT_EQ(world->Count(), pack.levels);
    // Level numbers start at 1 while the list starts at 0, so level 1 is the front and level 800
    // of an 800-level pack is the back. Comparing addresses shows that Get points into the world's
    // own list.
    EXPECT_EQ(world->Get(1), &world->Get().front());
    EXPECT_EQ(world->Get(pack.levels), &world->Get().back());
    EXPECT_EQ(world->Get(pack.levels + 1), nullptr);
  }
  EXPECT_EQ(MakeWorldByKey("tutorial"), nullptr);
}

TEST_F(WorldTest, TwoObjectsOfAPackHoldEqualButSeparateLevels) {
  WorldHard a, b;
  ASSERT_EQ(a.Count(), b.Count());
  // Different addresses with equal contents: a level changed through one object does not show in
  // the other.
  EXPECT_NE(a.Get(5), b.Get(5));
  EXPECT_EQ(a.Get(5)->grid, b.Get(5)->grid);
  EXPECT_EQ(a.Get(5)->start, b.Get(5)->start);
  EXPECT_EQ(a.Get(5)->end, b.Get(5)->end);
}

// A pack of its own with nothing to fill, counting how often it is asked to.
class EmptyWorld : public World {
 public:
  int fills = 0;

 protected:
  void Fill() override { ++fills; }
};

TEST_F(WorldTest, AnEmptyWorldIsFilledAgainOnEveryUse) {
  EmptyWorld world;
  EXPECT_EQ(world.Key(), "");
  EXPECT_EQ(world.Count(), 0);
  EXPECT_EQ(world.Get(1), nullptr);
  world.Get();
  // Count(), Get(1) and Get() each find the list empty and call Fill again, which makes three.
  // Key() does not fill.
  EXPECT_EQ(world.fills, 3);
}

TEST_F(WorldTest, AFullPackIsFilledOnce) {
  // The override counts and then passes on to the real Fill. Without that call the list would stay
  // empty and be filled again on later use.
  struct CountingBeginner : WorldBeginner {
    int fills = 0;
    void Fill() override {
      ++fills;
      WorldBeginner::Fill();
    }
  } world;
  world.Count();
  world.Get(3);
  world.bestPassed();
  EXPECT_EQ(world.fills, 1);
}

TEST_F(WorldTest, FreshInstallOpensOnlyLevelOne) {
  for (const PackInfo& pack : PackInfo::All()) {
    SCOPED_TRACE(pack.key);
    std::unique_ptr<World> world = MakeWorldByKey(pack.key);
    EXPECT_EQ(world->bestPassed(), 0);
    EXPECT_FALSE(world->AlreadyPassed(1));
    EXPECT_FALSE(world->NotYetUnlocked(1));
    // The level after the best passed one is open: with a best of 0, level 1 can be played and
    // level 2 is locked.
    EXPECT_TRUE(world->NotYetUnlocked(2));
  }
}

TEST_F(WorldTest, BestPassedReadsTheStore) {
  // The expected value is the larger of the two records for the beginner pack and the pack's own
  // record for the others, cut to the pack's length: 5000 becomes 800 for beginner and 1100 for
  // extra.
  const struct {
    const char* key;
    int packValue;    // "best_passed_<key>", -1 = absent
    int legacyValue;  // "best_level_passed", -1 = absent
    int expected;
  } cases[] = {
      {"beginner", 3, 7, 7},    // the legacy record counts for the beginner pack
      {"beginner", 9, 7, 9},
      {"beginner", -1, 4, 4},
      {"medium", 3, 7, 3},      // and for no other
      {"hard", -1, 7, 0},
      {"beginner", 5000, -1, 800},
      {"extra", 5000, -1, 1100},
      {"medium", 800, -1, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.packValue) + " " + std::to_string(c.legacyValue));
    // Starts each case with an empty store, so that a key marked absent is not left over from the
    // case before.
    Prefs::Current().OpenInMemory();
    if (c.packValue >= 0) Prefs::Current().SetInt(std::string("best_passed_") + c.key, c.packValue);
    if (c.legacyValue >= 0) Prefs::Current().SetInt("best_level_passed", c.legacyValue);
    EXPECT_EQ(MakeWorldByKey(c.key)->bestPassed(), c.expected);
  }
}

TEST_F(WorldTest, ProgressOnlyRises) {
  WorldMedium world;
  Prefs::Current().SetInt("best_passed_medium", 6);
  // A lower value is ignored, so replaying an early level cannot lock later ones.
  world.SetBestPassed(4);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_medium"), 6);
  world.SetBestPassed(6);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_medium"), 6);
  world.SetBestPassed(7);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_medium"), 7);
  EXPECT_TRUE(world.AlreadyPassed(7));
  // With 7 passed, level 8 is the next one open and level 9 is still locked.
  EXPECT_FALSE(world.NotYetUnlocked(8));
  EXPECT_TRUE(world.NotYetUnlocked(9));
  EXPECT_FALSE(Prefs::Current().HasKey("best_level_passed"));
}

TEST_F(WorldTest, BeginnerProgressWritesOnlyItsOwnKey) {
  WorldBeginner world;
  Prefs::Current().SetInt("best_level_passed", 10);
  world.SetBestPassed(5);  // the legacy record already covers it
  EXPECT_FALSE(Prefs::Current().HasKey("best_passed_beginner"));
  // 11 exceeds the legacy 10, so it is stored, but under the pack's own key. The legacy record is
  // read and left as it was.
  world.SetBestPassed(11);
  EXPECT_EQ(Prefs::Current().GetInt("best_passed_beginner"), 11);
  EXPECT_EQ(Prefs::Current().GetInt("best_level_passed"), 10);
}

TEST_F(WorldTest, GetFromEnumMakesABeginnerPack) {
  EXPECT_EQ(World::getFromEnum(World::Enum::BEGINNER)->Key(), "beginner");
}

TEST_F(WorldTest, IntentStartsAtBeginnerLevelOneAndEndsPastThePack) {
  // These checks rely on Intent's static members still holding their starting values, so a test
  // that changes them has to put them back.
  ASSERT_EQ(Intent::level_id, 1);
  ASSERT_EQ(Intent::world->Key(), "beginner");
  const Level* first = Intent::GetLevel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->start, 4);
  EXPECT_EQ(first->end, 5);

  Intent::world = std::make_unique<WorldExtra>();
  Intent::level_id = 1100;
  EXPECT_NE(Intent::GetLevel(), nullptr);
  Intent::level_id = 1101;
  EXPECT_EQ(Intent::GetLevel(), nullptr);

  // Restores the starting values, because the static members outlive this test.
  Intent::world = std::make_unique<WorldBeginner>();
  Intent::level_id = 1;
}

}  // namespace

// Menus show counts and progress for every pack: that must not copy the packs' tables.
TEST(World, CountingAndProgressCopyNoLevelsUntilOneIsAskedFor) {
  // The list is not public, so a derived type is used to report its size without triggering a
  // fill.
  struct Probe : PackWorld {
    using PackWorld::PackWorld;
    size_t Copied() const { return list.size(); }
  };
  for (const PackInfo& pack : PackInfo::All()) {
    Probe world(pack);
    EXPECT_EQ(world.Count(), pack.levels) << pack.key;
    world.bestPassed();
    world.NotYetUnlocked(2);
    // Count comes from the pack's row and the progress rules from the store, so neither needs the
    // levels.
    EXPECT_EQ(world.Copied(), 0u) << pack.key;
    ASSERT_NE(world.Get(1), nullptr);
    // Asking for one level copies the whole pack, not just that level.
    EXPECT_EQ(world.Copied(), static_cast<size_t>(pack.levels)) << pack.key;
  }
}
