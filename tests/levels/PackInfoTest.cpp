// The table of packs that every part of the game walks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/levels/PackInfo.h"
#include "game/levels/World.h"

namespace {

// The rows are walked by reference because the look-up check compares addresses, and a copied row
// would fail it.
TEST(PackInfo, EachRowHasItsOwnKeyAndAsManyLevelsAsPlanned) {
  std::set<std::string> keys;
  for (const PackInfo& pack : PackInfo::All()) {
    SCOPED_TRACE(pack.key);
    // insert() reports false in its second member when the set already holds the key, so a
    // repeated key fails at the later of the two rows.
    EXPECT_TRUE(keys.insert(pack.key).second) << "key twice";
    EXPECT_NE(std::string(pack.title), "");
    EXPECT_NE(std::string(pack.color), "");
    EXPECT_EQ(static_cast<int>(pack.table.size()), pack.levels);
    // ByKey must hand back the table's own row, not an equal copy.
    EXPECT_EQ(PackInfo::ByKey(pack.key), &pack);
    EXPECT_EQ(MakeWorldByKey(pack.key)->Count(), pack.levels);
  }
  EXPECT_EQ(PackInfo::ByKey("tutorial"), nullptr);
  EXPECT_EQ(PackInfo::ByKey(""), nullptr);
  EXPECT_EQ(MakeWorldByKey("tutorial"), nullptr);
}

TEST(PackInfo, TheNamedPacksStandForTheirRows) {
  const struct {
    std::unique_ptr<PackWorld> world;
    const char* key;
  } cases[] = {{std::make_unique<WorldBeginner>(), "beginner"},
               {std::make_unique<WorldMedium>(), "medium"},
               {std::make_unique<WorldHard>(), "hard"},
               {std::make_unique<WorldExtra>(), "extra"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.world->Key(), c.key);
    // The address is compared again, so a named pack has to refer to the shared row and not carry
    // a copy of it.
    EXPECT_EQ(&c.world->Info(), PackInfo::ByKey(c.key));
  }
}

}  // namespace
