// Every level of every pack, laid out as it was made on the real board (the
// Game scene's tiles and party, headless): the water reaches the drain. This
// guards the tile rules and the catalogue together.
#include <gtest/gtest.h>

#include "game/levels/PackInfo.h"
#include "support/BoardFixture.h"

namespace {

class EveryLevel : public BoardFixture {};

TEST_F(EveryLevel, LaidOutAsMadeEveryLevelOfEveryPackLetsTheWaterReachTheDrain) {
  int levels = 0, planned = 0;
  for (const PackInfo& info : PackInfo::All()) {
    const char* key = info.key;
    planned += info.levels;
    std::unique_ptr<World> pack = MakeWorldByKey(key);
    for (int id = 1; id <= pack->Count(); ++id) {
      const Level level = *pack->Get(id);
      Load(level);
      Solve(level);
      party->UpdateWater();
      EXPECT_TRUE(party->fullyConnected) << key << " " << id;
      ++levels;
    }
  }
  EXPECT_EQ(levels, planned);
}

}  // namespace
