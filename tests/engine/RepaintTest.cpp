// Frames repainted in parts (RetainedFrame, DamageRegion): the damage joins
// into a few rectangles, and whatever changes (a drawable moving, going,
// coming, changing places in the draw order, or cutting into a resampled
// picture) the frame equals the same frame drawn whole.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Canvas.h"
#include "engine/DamageRegion.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/RepaintCheck.h"
#include "support/TestEngine.h"

namespace {

struct DamageCase {
  const char* what;
  std::vector<PixelRect> added;
  std::vector<PixelRect> expected;
};

class JoinedDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(JoinedDamage, JoinsWhatLiesCloseAndKeepsWhatLiesFarApart) {
  DamageRegion d;
  d.Reset({0, 0, 720, 1280});
  for (const PixelRect& r : GetParam().added) d.Add(r);
  d.Merge(DamageRegion::Overlap::Cut);
  EXPECT_EQ(d.Areas(), GetParam().expected) << GetParam().what;
}

std::vector<PixelRect> Scattered(int n) {
  std::vector<PixelRect> out;
  for (int i = 0; i < n; ++i) out.push_back({(i % 4) * 180, (i / 4) * 120, 10, 10});
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinedDamage,
    ::testing::Values(
        DamageCase{"far apart", {{0, 0, 10, 10}, {500, 900, 10, 10}}, {{0, 0, 10, 10}, {500, 900, 10, 10}}},
        DamageCase{"overlapping", {{0, 0, 20, 20}, {10, 10, 20, 20}}, {{0, 0, 30, 30}}},
        DamageCase{"a few pixels apart", {{0, 0, 20, 20}, {24, 0, 20, 20}}, {{0, 0, 44, 20}}},
        DamageCase{"overlapping at a corner, costly to join: the later keeps what lies outside the other",
                   {{0, 0, 100, 100}, {90, 90, 100, 100}},
                   {{0, 0, 100, 100}, {90, 100, 100, 90}, {100, 90, 90, 10}}},
        // Joined they would add 2 x 70 x 70 pixels, too many; without the
        // overlap counted once, the join would look free.
        DamageCase{"overlapping by half, costly to join only for the overlap: cut apart, and the pieces stay apart",
                   {{0, 0, 140, 140}, {70, 70, 140, 140}},
                   {{0, 0, 140, 140}, {70, 140, 140, 70}, {140, 70, 70, 70}}},
        DamageCase{"cut to the output", {{700, 1270, 40, 40}, {-5, -5, 10, 10}}, {{700, 1270, 20, 10}, {0, 0, 5, 5}}},
        DamageCase{"empty", {{10, 10, 0, 5}}, {}}));

TEST(JoinedDamage, ManyScatteredPiecesBecomeAtMostTheMostAreasAndStillHoldThemAll) {
  DamageRegion d;
  d.Reset({0, 0, 720, 1280});
  const auto pieces = Scattered(40);
  for (const PixelRect& r : pieces) d.Add(r);
  d.Merge();
  EXPECT_LE(d.Areas().size(), DamageRegion::kMaxAreas);
  for (const PixelRect& p : pieces) {
    bool held = false;
    for (const PixelRect& a : d.Areas()) held = held || a.Contains(p);
    EXPECT_TRUE(held) << p.x << "," << p.y;
  }
  for (size_t i = 0; i < d.Areas().size(); ++i)
    for (size_t j = i + 1; j < d.Areas().size(); ++j) EXPECT_FALSE(d.Areas()[i].Overlaps(d.Areas()[j]));
}

// Every pixel of `added` inside the output lies in one area exactly, and no area holds a pixel twice.
void ExpectCoveredOnce(const DamageRegion& d, const std::vector<PixelRect>& added) {
  const PixelRect out = d.Output();
  std::vector<uint8_t> in(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
  for (const PixelRect& a : d.Areas())
    for (int y = a.y; y < a.Bottom(); ++y)
      for (int x = a.x; x < a.Right(); ++x) ++in[static_cast<size_t>(y) * static_cast<size_t>(out.w) + static_cast<size_t>(x)];
  size_t twice = 0, missed = 0;
  for (uint8_t n : in) twice += n > 1;
  for (const PixelRect& r : added) {
    const PixelRect c = r.Intersect(out);
    for (int y = c.y; y < c.Bottom(); ++y)
      for (int x = c.x; x < c.Right(); ++x) missed += in[static_cast<size_t>(y) * static_cast<size_t>(out.w) + static_cast<size_t>(x)] == 0;
  }
  EXPECT_EQ(twice, 0u) << "pixels in two areas";
  EXPECT_EQ(missed, 0u) << "pixels of the damage in no area";
}

TEST(JoinedDamage, TilesPulsingAlongAWindingPathRepaintAsTheTilesNotAsTheBoxRoundThem) {
  // A path down the board and back up, each tile's box a little over its cell.
  std::vector<PixelRect> tiles;
  const int cells[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {4, 2}, {5, 2}, {5, 3},
                          {5, 4}, {5, 5}, {5, 6}, {4, 6}, {3, 6}, {2, 6}, {2, 7}};
  for (const auto& c : cells) tiles.push_back({c[0] * 110 - 6, c[1] * 110 + 200 - 6, 122, 122});
  DamageRegion d;
  d.Reset({0, 0, 720, 1280});
  PixelRect box;
  long long tilePixels = 0;
  for (const PixelRect& t : tiles) {
    d.Add(t);
    box = box.Union(t);
    tilePixels += t.Area();
  }
  d.Merge(DamageRegion::Overlap::Cut);
  EXPECT_LE(d.Areas().size(), DamageRegion::kMaxAreas);
  ExpectCoveredOnce(d, tiles);
  EXPECT_LT(d.Area(), box.Area() * 3 / 4) << "the box round the path would be repainted whole";
  EXPECT_LE(d.Area(), tilePixels * 3 / 2);
}

TEST(JoinedDamage, AnyDamageCutOrJoinedIsHeldOnceAndWhole) {
  // Rectangles of many sizes, overlapping or not, from a fixed seed; then
  // each one widened as a resampled picture widens one, and merged again.
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 200; ++round) {
    DamageRegion d;
    d.Reset({0, 0, 720, 1280});
    std::vector<PixelRect> added;
    const int count = 1 + next(30);
    for (int i = 0; i < count; ++i) {
      const int big = next(4) == 0 ? 400 : 60;
      added.push_back({next(760) - 20, next(1320) - 20, 1 + next(big), 1 + next(big)});
      d.Add(added.back());
    }
    d.Merge(DamageRegion::Overlap::Cut);
    ASSERT_LE(d.Areas().size(), DamageRegion::kMaxAreas) << "round " << round;
    ExpectCoveredOnce(d, added);
    if (d.Empty()) continue;
    const PixelRect widened = d.Areas()[0].Grown(30);
    d.Grow(0, widened);
    d.Merge();
    added.push_back(widened);
    ExpectCoveredOnce(d, added);
    bool whole = false;
    for (const PixelRect& a : d.Areas()) whole = whole || a.Contains(widened.Intersect(d.Output()));
    EXPECT_TRUE(whole) << "a widened area stays in one piece, round " << round;
    if (HasFailure()) break;
  }
}

// World sprites and a UI rectangle on a headless engine (no camera: 100
// canvas units a world unit, the origin in the middle of the screen).
class PartRepaint : public ::testing::Test {
 protected:
  TestEngineOn<HeadlessBackend> t;
  GameObject* canvas = nullptr;

  PartRepaint() {
    canvas = t->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
  }
  SpriteRenderer* Sprite(const char* name, const char* picture, Vec2 at, float size, int order = 0) {
    GameObject* o = t->CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    auto* s = o->AddBehaviour<SpriteRenderer>(picture, Vec2{size, size});
    s->sortingOrder = order;
    return s;
  }
  GameObject* Square(Vec3 at, float side, Color c) {
    GameObject* o = t->CreateObject("Square", canvas);
    o->SetLocalPosition(at);
    o->AddBehaviour<Image>("", Vec2{side, side}, c);
    return o;
  }
  // Runs `frames` frames with `step` before each, every one checked.
  RepaintRun Run(int frames, const std::function<void(int)>& step) {
    t.Frames(1);
    int i = 0;
    t->SetRenderEveryFrame(true);
    t.Frames(1);  // the whole first frame
    RepaintRun all;
    for (; i < frames; ++i) {
      step(i);
      RepaintRun one = RunAndCompareRepaints(*t, t.backend, 1);
      if (HasFailure()) break;
      all.areas.insert(all.areas.end(), one.areas.begin(), one.areas.end());
      all.restored.insert(all.restored.end(), one.restored.begin(), one.restored.end());
      all.kept.insert(all.kept.end(), one.kept.begin(), one.kept.end());
    }
    return all;
  }
};

TEST_F(PartRepaint, NothingThatChangesRepaintsNothing) {
  Sprite("tile", "tile_line", {0, 0}, 1.2f);
  RepaintRun run = Run(5, [](int) {});
  ASSERT_EQ(run.areas.size(), 5u);
  for (const auto& frame : run.areas) EXPECT_TRUE(frame.empty());
}

TEST_F(PartRepaint, AMovingComingAndGoingDrawableRepaintsWhereItWasAndIs) {
  Sprite("board", "board", {0, 0}, 4.f)->opaque = true;
  GameObject* mover = Sprite("tile", "tile_angle", {-1, 0}, 1.2f)->gameObject().Root();
  GameObject* extra = nullptr;
  RepaintRun run = Run(12, [&](int i) {
    mover->SetPosition({-1.f + 0.13f * static_cast<float>(i), 0.07f * static_cast<float>(i), 0});
    mover->SetLocalRotation(7.f * static_cast<float>(i));
    if (i == 4) extra = Sprite("extra", "star", {1, 1}, 0.8f)->gameObject().Root();
    if (i == 8) t->Destroy(extra);
  });
  EXPECT_EQ(run.areas.size(), 12u);
}

TEST_F(PartRepaint, DrawablesSwappingPlacesInTheDrawOrderRepaintWhereTheyOverlap) {
  SpriteRenderer* a = Sprite("a", "tile_line", {0, 0}, 1.2f, 1);
  SpriteRenderer* b = Sprite("b", "tile_angle", {0.3f, 0.2f}, 1.2f, 2);
  RepaintRun run = Run(4, [&](int i) {
    a->sortingOrder = i % 2 ? 1 : 3;
    b->sortingOrder = 2;
  });
  ASSERT_EQ(run.areas.size(), 4u);
  EXPECT_FALSE(run.areas[1].empty());
}

TEST_F(PartRepaint, ARectangleCuttingIntoAResampledPictureRepaintsAllOfIt) {
  // The second tile reuses the first one's raster, drawn 15 % larger: resampled.
  Sprite("tile", "tile_line", {-1.f, 0}, 1.2f);
  Sprite("larger", "tile_line", {0.4f, 0}, 1.38f);
  GameObject* square = Square({0, 0, 0}, 24, Color::Hex(0xff0000));
  RepaintRun run = Run(10, [&](int i) { square->SetLocalPosition({-20.f + 11.f * static_cast<float>(i), 0, 0}); });
  ASSERT_EQ(run.areas.size(), 10u);
}

}  // namespace

namespace {

// Something moving to and fro over still drawables repaints from their pixels
// kept aside; whatever then changes under it (a drawable turning, coming or
// going below it, the mover itself going) the frame still equals its whole redraw.
TEST_F(PartRepaint, WhatMovesOverStillDrawablesRepaintsFromTheirKeptPixelsTillOneOfThemChanges) {
  Sprite("board", "board", {0, 0}, 4.f)->opaque = true;
  SpriteRenderer* under = Sprite("under", "tile_angle", {0, 0}, 1.2f, 1);
  GameObject* mover = Sprite("mover", "star", {0, 0}, 0.8f, 5)->gameObject().Root();
  GameObject* coming = nullptr;
  RepaintRun run = Run(48, [&](int i) {
    const float sway = static_cast<float>(i % 6) * 0.05f;
    if (mover) mover->SetPosition({sway, -sway, 0});
    if (i == 16) under->gameObject().Root()->SetLocalRotation(90.f);
    if (i == 24) coming = Sprite("coming", "tile_line", {0.1f, 0.1f}, 1.2f, 2)->gameObject().Root();
    if (i == 32) t->Destroy(coming);
    if (i == 40) {
      t->Destroy(mover);
      mover = nullptr;
    }
  });
  ASSERT_EQ(run.areas.size(), 48u);
  size_t restored = 0;
  for (size_t f = 0; f < 16; ++f) restored += run.restored[f];
  EXPECT_GE(restored, 10u) << "the frames before anything under the mover changes start from kept pixels";
}

}  // namespace
