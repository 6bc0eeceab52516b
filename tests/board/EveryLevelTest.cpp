// Every level of every pack, laid out as it was made on the real board (the
// Game scene's tiles and party, headless): the water reaches the drain. This
// guards the tile rules and the catalogue together.
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace {

class EveryLevel : public BoardFixture {};

TEST_F(EveryLevel, LaidOutAsMadeEveryLevelOfEveryPackLetsTheWaterReachTheDrain) {
  int levels = 0;
  for (const char* key : {"beginner", "medium", "hard", "extra"}) {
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
  EXPECT_EQ(levels, 3500);
}

}  // namespace
