#include <gtest/gtest.h>

#include <cmath>

#include "support/BoardFixture.h"

namespace {

class TurnTest : public BoardFixture {
 protected:
  void SetUp() override {
    LoadRows({"...1..", "...2..", "...3..", "......", "......", "......", "......", "...1.."}, 3, 3);
    t.Frames(70);  // the start-up turns are over
  }
  int Cues() {
    auto& counts = t.backend.Audio().OneShotCounts();
    auto it = counts.find("ouwheep");
    return it == counts.end() ? 0 : it->second;
  }
  void Tap(int dx, int dy, Vec2 offset = {}) {
    t.Press(CellOnScreen(dx, dy));
    t.Frames(1);
    t.Release(CellOnScreen(dx, dy, offset));
    t.Frames(1);
  }
};

TEST_F(TurnTest, TapsTurnAQuarterCounterClockwiseFrom270To360ToNinety) {
  SetAngle(3, 5, 270);
  Tap(3, 5);
  EXPECT_EQ(At(3, 5)->angle, 360.f);
  t.Frames(40);
  EXPECT_NEAR(At(3, 5)->gameObject().RotationZ(), 0.f, 1e-3);
  Tap(3, 5);
  EXPECT_EQ(At(3, 5)->angle, 90.f);
  t.Frames(40);
  EXPECT_NEAR(At(3, 5)->gameObject().RotationZ(), 90.f, 1e-3);
  EXPECT_EQ(Cues(), 2);
}

TEST_F(TurnTest, AReleaseUnderTheTapDistanceIsATapFromItOnADragThatSnaps) {
  SetAngle(3, 5, 90);
  Tap(3, 5, {0.19f, 0});
  EXPECT_EQ(At(3, 5)->angle, 180.f);  // a tap
  t.Frames(40);
  Tap(3, 5, {0.21f, 0});
  EXPECT_EQ(At(3, 5)->angle, 180.f);  // a drag: snapped back to where it shows
}

struct SnapCase {
  float shown, snapped;
};

TEST_F(TurnTest, ADragSnapsToTheNearestQuarterWithHalvesToEven) {
  const SnapCase cases[] = {{44, 0}, {45, 0}, {46, 90}, {135, 180}, {225, 180}, {315, 360}, {350, 360}};
  Pipe* p = At(3, 5);
  for (const auto& c : cases) {
    p->gameObject().ResetAndRotate(c.shown);
    p->MatchClosestAngle();
    EXPECT_EQ(p->angle, c.snapped) << c.shown;
    t.Frames(40);
  }
}

TEST_F(TurnTest, ADragReleasedOffItsTileStillSnapsTheTile) {
  Pipe* p = At(3, 5);
  SetAngle(3, 5, 0);
  Vec2 from = CellOnScreen(3, 5);
  t.Press(from);
  t.Frames(1);
  // Round the tile's right, counter-clockwise, ending two cells away.
  t.Move(CellOnScreen(3, 5, {0.8f, 0.3f}));
  t.Frames(1);
  t.Move(CellOnScreen(3, 5, {0.4f, 0.9f}));
  t.Frames(1);
  EXPECT_TRUE(p->dragging);
  EXPECT_GT(p->gameObject().RotationZ(), 20.f);
  t.Release(CellOnScreen(1, 5));
  t.Frames(1);
  EXPECT_FALSE(p->dragging);
  EXPECT_EQ(static_cast<int>(p->angle) % 90, 0);
  EXPECT_NE(p->angle, 0.f);
}

// Signed difference b - a of two angles, in (-180, 180].
float AngleBetween(float a, float b) {
  float d = std::fmod(b - a, 360.f);
  if (d <= -180.f) d += 360.f;
  if (d > 180.f) d -= 360.f;
  return d;
}

// A drag that starts with the finger in any quarter around the tile, whatever
// way the tile faces, leaves the tile where it is at the first followed frame
// and then turns it by exactly the angle the finger sweeps, either way round.
TEST_F(TurnTest, ADraggedTileFollowsTheFingerFromEveryQuarterInBothDirections) {
  Pipe* p = At(3, 5);
  for (float shown : {0.f, 90.f, 180.f, 270.f})
    for (float fingerAt : {45.f, 135.f, 225.f, 315.f})
      for (float sweep : {-15.f, 15.f}) {
        SCOPED_TRACE("tile at " + std::to_string(shown) + ", finger at " + std::to_string(fingerAt) + ", steps of " +
                     std::to_string(sweep));
        SetAngle(3, 5, shown);
        auto around = [](float degrees) {
          return Vec2{0.5f * std::cos(degrees * 3.14159265f / 180.f), 0.5f * std::sin(degrees * 3.14159265f / 180.f)};
        };
        t.Press(CellOnScreen(3, 5));
        t.Frames(1);
        t.Move(CellOnScreen(3, 5, around(fingerAt)));
        t.Frames(1);
        EXPECT_NEAR(AngleBetween(shown, p->gameObject().RotationZ()), 0.f, 0.05f) << "at the first followed frame";
        for (int step = 1; step <= 8; ++step) {
          t.Move(CellOnScreen(3, 5, around(fingerAt + sweep * static_cast<float>(step))));
          t.Frames(1);
          EXPECT_NEAR(AngleBetween(shown + sweep * static_cast<float>(step), p->gameObject().RotationZ()), 0.f, 0.05f)
              << "after step " << step;
        }
        // Eight steps of 15 degrees end 120 degrees round: the snap takes the nearest quarter.
        t.Release(CellOnScreen(3, 5, around(fingerAt + sweep * 8.f)));
        t.Frames(1);
        float expected = std::fmod(shown + (sweep > 0 ? 90.f : 270.f), 360.f);
        EXPECT_NEAR(AngleBetween(expected, p->angle), 0.f, 1e-3f);
        t.Frames(40);
      }
}

TEST_F(TurnTest, ASecondTapDuringATurnReplacesItAndOnlyTheLastReevaluates) {
  int before = Cues();
  Pipe* p = At(3, 5);
  SetAngle(3, 5, 0);
  Tap(3, 5);
  t.Frames(5);
  Tap(3, 5);
  EXPECT_EQ(p->angle, 180.f);
  t.Frames(40);
  EXPECT_NEAR(p->gameObject().RotationZ(), 180.f, 1e-3);
  EXPECT_EQ(Cues() - before, 2);
}

TEST_F(TurnTest, AfterThePassAReleaseNeitherTurnsNorEndsTheFollowing) {
  party->over = true;
  Pipe* p = At(3, 5);
  float angle = p->angle;
  Tap(3, 5);
  EXPECT_EQ(p->angle, angle);
  EXPECT_TRUE(p->dragging);
}

TEST_F(TurnTest, TurningTheSourceIntoPlaceShowsALinkParticleAboveIt) {
  SetAngle(3, 7, 0);
  Tap(3, 7);  // 0 -> 90: up and down
  t.Frames(31);  // the turn ends; its particles live a little longer
  bool above = false;
  for (auto& o : t->Objects())
    if (o->Name() == "LinkParticle" && std::abs(o->Position().y - (Pipe::GetContinuousY(7) + 0.6f)) < 1e-4)
      above = true;
  EXPECT_TRUE(above);
}

}  // namespace
