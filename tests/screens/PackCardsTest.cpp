// The pack screen's cards: on the canvas while they fit above the banner's
// strip, in a scroll view that ends at the strip once a pack more would not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "game/levels/PackInfo.h"
#include "game/ads/BannerStrip.h"
#include "game/screens/PackCards.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/WorldSelection.h"
#include "support/TestEngine.h"

namespace {

RectF CardRect(TestEngine& t, const char* key) { return t->Find(key)->GetBehaviour<Image>()->ScreenRect(); }

TEST(PackCards, ScrollOnlyWhenTheyWouldReachTheBannerStrip) {
  // Copies of the first pack under keys of their own; four fit, five do not.
  const char* const keys[] = {"one", "two", "three", "four", "five"};
  std::vector<PackInfo> packs;
  for (const char* key : keys) {
    packs.push_back(PackInfo::All().front());
    packs.back().key = key;
  }
  const size_t fitting = 4;
  RectF firstWhenFitting;
  for (size_t count : {fitting, fitting + 1}) {
    SCOPED_TRACE(count);
    TestEngine t;
    auto* controller = t->CreateObject("WorldSelection")->AddBehaviour<WorldSelection>();
    ScrollView* scroll = PackCards::Build(ScreenKit::UiCanvas(), controller, std::span(packs).first(count));
    t.Frames(1);
    if (count == fitting) {
      ASSERT_EQ(scroll, nullptr);
      firstWhenFitting = CardRect(t, keys[0]);
    } else {
      ASSERT_NE(scroll, nullptr);
      EXPECT_GT(scroll->MaxOffset(), 0);
      const RectF top = CardRect(t, keys[0]);  // scrolled to the start: where it stands without a scroll
      EXPECT_FLOAT_EQ(top.y, firstWhenFitting.y);
      EXPECT_FLOAT_EQ(top.x, firstWhenFitting.x);
      scroll->SetScrollOffset(scroll->MaxOffset());
      t.Frames(1);
    }
    EXPECT_LE(CardRect(t, keys[count - 1]).y + PackCards::kHeight, BannerStrip::kTop);
  }
}

}  // namespace
