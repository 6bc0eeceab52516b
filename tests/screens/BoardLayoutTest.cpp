// Where the game screen draws its board, read from scene dumps: for every
// level of the four packs, the source, its valve and the drain lie whole on
// the screen and above the banner strip.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/levels/Intent.h"
#include "game/ads/BannerStrip.h"
#include "game/levels/PackInfo.h"
#include "support/GameTestEngine.h"

namespace {

bool Inside(const nlohmann::json& rect, const RectF& area) {
  const float slack = 1e-3f;
  const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  return x >= area.x - slack && y >= area.y - slack && x + w <= area.x + area.w + slack &&
         y + h <= area.y + area.h + slack;
}

TEST(BoardLayout, EveryLevelShowsItsSourceValveAndDrainWholeAboveTheBannerStrip) {
  GameTestEngine t;
  const RectF free = BannerStrip::Above();
  int levels = 0, planned = 0, badLevels = 0;
  std::ostringstream first;  // the first few faults, for the message
  for (const PackInfo& pack : PackInfo::All()) {
    const char* key = pack.key;
    planned += pack.levels;
    Intent::world = MakeWorldByKey(key);
    const int count = Intent::world->Count();
    for (int id = 1; id <= count; ++id) {
      Intent::level_id = id;
      t->LoadScene("Game");
      t.Frames(62);  // built, the markers placed at the first frame, the camera down after a second
      const nlohmann::json dump = t->Dump();
      int found = 0;
      bool bad = false;
      for (auto& o : dump["objects"]) {
        const std::string name = o["name"];
        if (name != "upperbarlink" && name != "valve" && name != "lowerbarlink") continue;
        ++found;
        if (!o.contains("rect") || !Inside(o["rect"], free)) {
          if (badLevels < 8) first << key << " " << id << " " << name << " " << o.value("rect", nlohmann::json()) << "\n";
          bad = true;
        }
      }
      ASSERT_EQ(found, 3) << key << " " << id;
      badLevels += bad;
      ++levels;
    }
  }
  EXPECT_EQ(levels, planned);
  EXPECT_EQ(badLevels, 0) << "levels with the source, valve or drain off the screen or under the banner strip:\n"
                          << first.str();
}

}  // namespace
