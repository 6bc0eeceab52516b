/*
 * Checks what a water update leaves on a headless board: which tiles show water, whether the path
 * is fully connected, and where the spray sits and aims. The path tests set tile angles before
 * calling UpdateWater, because it works from the angles it finds. The valve tests step frames
 * instead, so that the valve's own turn switches shouldFlow.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ParticleEmitter.h"
#include "support/BoardFixture.h"

namespace {

class PartyTest : public BoardFixture {};

TEST_F(PartyTest, TheSolvedFirstLevelReachesTheDrainThroughAllItsPathTiles) {
  Load(BeginnerOne());
  Solve(BeginnerOne());
  // Set by hand, because the valve would need about 1.5 s of frames to let the water run.
  party->shouldFlow = true;
  party->UpdateWater();
  EXPECT_TRUE(party->fullyConnected);
  int wet = 0;
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) wet += p->WaterShown();
  EXPECT_EQ(wet, 19);
  EXPECT_FALSE(At(0, 7)->WaterShown());  // the two tiles off the path stay dry
  EXPECT_FALSE(At(5, 1)->WaterShown());
  EXPECT_FALSE(Spray()->IsPlaying());
  EXPECT_EQ(t->Find("upperbarlink")->Position().x, Pipe::GetContinuousX(4));
  EXPECT_EQ(t->Find("lowerbarlink")->Position().x, Pipe::GetContinuousX(5));
}

TEST_F(PartyTest, WithTheSourceClosedTheSpraySitsAboveTheSourceAimingDown) {
  Load(BeginnerOne());
  Solve(BeginnerOne());
  SetAngle(4, 7, 0);  // the source straight lies across
  party->shouldFlow = true;
  party->UpdateWater();
  EXPECT_NEAR(SprayAt().x, Pipe::GetContinuousX(4), 1e-5);
  EXPECT_NEAR(SprayAt().y, 4.9f, 1e-5);
  EXPECT_EQ(Spray()->direction.y, -1.f);
  EXPECT_TRUE(Spray()->IsPlaying());
  // The flow is on, yet no tile gets wet: a source lying across has no open top.
  for (Pipe* p : t->FindObjectsOfType<Pipe>()) EXPECT_FALSE(p->WaterShown());
}

TEST_F(PartyTest, APathEndingInAStraightEnteredFromAboveSpraysBelowIt) {
  LoadRows({"...1..", "...2..", "......", "......", "......", "......", "......", "...1.."}, 3, 3);
  SetAngle(3, 7, 90);
  SetAngle(3, 6, 90);
  // No frame is stepped and the valve stays shut, so the checks cover the spray's place and aim,
  // not whether it plays. Row 6 lies at y 3.0, which puts the open end at 2.4.
  party->UpdateWater();
  EXPECT_FALSE(party->fullyConnected);
  EXPECT_NEAR(SprayAt().x, 0.6f, 1e-5);
  EXPECT_NEAR(SprayAt().y, Pipe::GetContinuousY(6) - 0.6f, 1e-5);
  EXPECT_EQ(Spray()->direction.y, -1.f);
}

TEST_F(PartyTest, ABendEnteredFromTheLeftWithItsTopOpenSpraysUp) {
  // Source bend at (2,7) turning right into a bend at (3,7) open left and up.
  LoadRows({"..43..", "......", "......", "......", "......", "......", "......", "..1..."}, 2, 2);
  SetAngle(2, 7, 180);  // right and up
  SetAngle(3, 7, 270);  // up and left
  party->UpdateWater();
  EXPECT_NEAR(SprayAt().x, Pipe::GetContinuousX(3), 1e-5);
  EXPECT_NEAR(SprayAt().y, Pipe::GetContinuousY(7) + 0.6f, 1e-5);
  EXPECT_EQ(Spray()->direction.y, 1.f);
}

TEST_F(PartyTest, CellCodesOutsideOneToSixMakeNoTile) {
  LoadRows({"..17..", "..2...", "......", "......", "......", "......", "......", "..1..."}, 2, 2);
  EXPECT_EQ(At(3, 7), nullptr);
  EXPECT_EQ(t->FindObjectsOfType<Pipe>().size(), 3u);
}

TEST_F(PartyTest, TheValveLetsTheWaterRunHalfwayThroughItsFirstTurn) {
  Load(BeginnerOne());
  Solve(BeginnerOne());
  SetAngle(3, 0, 0);  // keep the path open, so the level is not passed
  party->UpdateWater();
  EXPECT_FALSE(party->shouldFlow);
  t.Frames(88);  // the valve's tween has stepped 88 frames: under 1.5 s
  EXPECT_FALSE(party->shouldFlow);
  t.Frames(4);
  EXPECT_TRUE(party->shouldFlow);
  EXPECT_TRUE(At(4, 7)->WaterShown());
}

TEST_F(PartyTest, APressOneSecondIntoTheOpeningKeepsTheWaterOffForGood) {
  Load(BeginnerOne());
  // Just under a second at 60 frames a second, so the press comes before the 1.5 s midpoint and
  // has to cancel a switch still pending.
  t.Frames(59);
  Vec2 valve = t->WorldToScreen(t->Find("valve")->Position());
  t.Press(valve);
  t.Frames(1);
  t.Release(valve);
  t.Frames(400);
  EXPECT_FALSE(party->shouldFlow);
}

TEST_F(PartyTest, APressTwoSecondsInTurnsTheWaterOffHalfwayThroughTheClosing) {
  Load(BeginnerOne());
  t.Frames(119);
  ASSERT_TRUE(party->shouldFlow);
  Vec2 valve = t->WorldToScreen(t->Find("valve")->Position());
  // No release follows: the press alone starts the closing. The water is still on after 89 frames
  // and off by 93, either side of 1.5 s.
  t.Press(valve);
  t.Frames(89);
  EXPECT_TRUE(party->shouldFlow);
  t.Frames(4);
  EXPECT_FALSE(party->shouldFlow);
}

}  // namespace
