// The turn each tile starts at: any of the four quarters, for both kinds, and
// the start animation ends there. Over a fixed set of seeds, so the count is
// the same on every run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "support/BoardFixture.h"

namespace {

class StartAngleTest : public BoardFixture {};

constexpr int kSeeds = 20;

TEST_F(StartAngleTest, OverManySeedsEachKindStartsAtEveryQuarterAboutEquallyOften) {
  // Every cell a straight (code 2) or a bend (code 3); one board of each per seed.
  const struct {
    Pipe::Kind kind;
    char code;
  } kinds[] = {{Pipe::Kind::LINE, '2'}, {Pipe::Kind::ANGLE, '3'}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind == Pipe::Kind::LINE ? "straight" : "bend");
    std::array<int, 4> seen{};  // by quarter: 0 (or 360), 90, 180, 270
    int tiles = 0;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      t->Rand().Seed(seed);
      const std::string row(6, k.code);
      LoadRows({row, row, row, row, row, row, row, row}, 0, 0);
      for (Pipe* p : t->FindObjectsOfType<Pipe>()) {
        ASSERT_EQ(p->kind, k.kind);
        ASSERT_EQ(std::fmod(p->angle, 90.f), 0.f) << p->angle;
        ASSERT_GE(p->angle, 0.f);
        ASSERT_LE(p->angle, 360.f);
        ++seen[static_cast<size_t>(p->angle / 90.f) % 4];
        ++tiles;
      }
    }
    ASSERT_EQ(tiles, kSeeds * 48);
    for (size_t q = 0; q < 4; ++q) {
      EXPECT_GT(seen[q], tiles * 15 / 100) << "quarter " << q * 90;
      EXPECT_LT(seen[q], tiles * 35 / 100) << "quarter " << q * 90;
    }
  }
}

TEST_F(StartAngleTest, TheStartAnimationEndsAtEachTilesStartAngle) {
  t->Rand().Seed(7);
  LoadRows({"123456", "654321", "123456", "654321", "123456", "654321", "123456", "654321"}, 0, 0);
  t.Frames(62);  // the one-second start turn and its last step
  std::map<int, int> quarters;
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) {
    float shown = std::fmod(p->gameObject().RotationZ() + 360.f, 360.f);
    float want = std::fmod(p->angle, 360.f);
    EXPECT_NEAR(std::fmod(shown - want + 540.f, 360.f) - 180.f, 0.f, 1e-3) << p->ToString();
    ++quarters[static_cast<int>(want)];
  }
  EXPECT_EQ(quarters.size(), 4u) << "a board of 48 tiles shows all four quarters";
}

}  // namespace
