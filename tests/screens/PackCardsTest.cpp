// The pack screen's cards: on the canvas while they fit above the banner's
// strip, in a scroll view that ends at the strip once a pack more would not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "game/levels/PackInfo.h"
#include "game/screens/BannerStrip.h"
#include "game/screens/PackCards.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/WorldSelection.h"
#include "support/TestEngine.h"

namespace {

RectF CardRect(TestEngine& t, const char* key) { return t->Find(key)->GetBehaviour<Image>()->ScreenRect(); }

TEST(PackCards, ScrollOnlyWhenTheyWouldReachTheBannerStrip) {
  std::vector<PackInfo> packs(PackInfo::All().begin(), PackInfo::All().end());
  const PackInfo first = packs.front();
  packs.push_back({"bonus", "Bonus", first.color, first.levels, first.table, nullptr});
  const size_t fitting = packs.size() - 1;
  RectF firstWhenFitting;
  for (size_t count : {fitting, fitting + 1}) {
    SCOPED_TRACE(count);
    TestEngine t;
    auto* controller = t->CreateObject("WorldSelection")->AddBehaviour<WorldSelection>();
    ScrollView* scroll = PackCards::Build(ScreenKit::UiCanvas(), controller, std::span(packs).first(count));
    t.Frames(1);
    if (count == fitting) {
      ASSERT_EQ(scroll, nullptr);
      firstWhenFitting = CardRect(t, first.key);
    } else {
      ASSERT_NE(scroll, nullptr);
      EXPECT_GT(scroll->MaxOffset(), 0);
      const RectF top = CardRect(t, first.key);  // scrolled to the start: where it stands without a scroll
      EXPECT_FLOAT_EQ(top.y, firstWhenFitting.y);
      EXPECT_FLOAT_EQ(top.x, firstWhenFitting.x);
      scroll->SetScrollOffset(scroll->MaxOffset());
      t.Frames(1);
    }
    EXPECT_LE(CardRect(t, packs[count - 1].key).y + PackCards::kHeight, BannerStrip::kTop);
  }
}

}  // namespace
