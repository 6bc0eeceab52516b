/*
 * Checks the tile's own rules: which sides are open at an angle, where a cell lies in the world,
 * and how a tile finds its neighbours and the next tile of the water's path. Small boards are
 * loaded and angles set directly, without stepping frames. A null previous tile stands for the
 * outside above the source.
 */
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace {

// The sides expected open for a kind at an angle. Each 90 degrees turns them counter-clockwise: a
// bend open left and down at 0 is open down and right at 90. 360 is listed beside 0 because both
// must give the same sides.
struct SidesCase {
  Pipe::Kind kind;
  float angle;
  bool left, right, up, down;
};

class PipeTest : public BoardFixture {};

TEST_F(PipeTest, OpenSidesAtEveryOrientation) {
  LoadRows({"1.3...", "......", "......", "......", "......", "......", "......", "......"}, 0, 0);
  const SidesCase cases[] = {
      {Pipe::Kind::LINE, 0, true, true, false, false},    {Pipe::Kind::LINE, 90, false, false, true, true},
      {Pipe::Kind::LINE, 180, true, true, false, false},  {Pipe::Kind::LINE, 270, false, false, true, true},
      {Pipe::Kind::LINE, 360, true, true, false, false},  {Pipe::Kind::ANGLE, 0, true, false, false, true},
      {Pipe::Kind::ANGLE, 90, false, true, false, true},  {Pipe::Kind::ANGLE, 180, false, true, true, false},
      {Pipe::Kind::ANGLE, 270, true, false, true, false}, {Pipe::Kind::ANGLE, 360, true, false, false, true},
  };
  // One tile serves every case, so the open sides must follow the current kind and angle, not
  // values kept from loading.
  Pipe* p = At(0, 7);
  for (const auto& c : cases) {
    p->kind = c.kind;
    p->angle = c.angle;
    EXPECT_EQ(p->IsLeftLinkable(), c.left) << static_cast<int>(c.kind) << "@" << c.angle;
    EXPECT_EQ(p->IsRightLinkable(), c.right) << static_cast<int>(c.kind) << "@" << c.angle;
    EXPECT_EQ(p->IsUpLinkable(), c.up) << static_cast<int>(c.kind) << "@" << c.angle;
    EXPECT_EQ(p->IsDownLinkable(), c.down) << static_cast<int>(c.kind) << "@" << c.angle;
  }
  p->kind = static_cast<Pipe::Kind>(7);
  // The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the type.
  EXPECT_THROW(
      {
        try {
          p->IsUpLinkable();
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "Invalid kind");
          throw;
        }
      },
      std::logic_error);
  // Unlike the side queries, this reports a bad kind by its return value instead of throwing.
  EXPECT_EQ(p->OutputDirection(), Pipe::Position::ERROR);
}

TEST_F(PipeTest, GeometryLookUpsAndTexts) {
  LoadRows({"...1..", "......", "......", "......", "......", "......", "......", "2....."}, 3, 0);
  EXPECT_FLOAT_EQ(Pipe::GetContinuousX(0), -3.0f);
  EXPECT_FLOAT_EQ(Pipe::GetContinuousX(5), 3.0f);
  EXPECT_FLOAT_EQ(Pipe::GetContinuousY(0), -4.2f);
  EXPECT_FLOAT_EQ(Pipe::GetContinuousY(7), 4.2f);
  Pipe* top = At(3, 7);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ToString(), "[3,7]");
  EXPECT_NEAR(top->gameObject().Position().x, 0.6f, 1e-5);
  EXPECT_EQ(At(2, 7), nullptr);  // an empty cell
  Pipe* corner = At(0, 0);
  // A cell off the board gives null, and the side facing it counts as not linkable.
  EXPECT_EQ(corner->Neighbor(-1, 0), nullptr);
  EXPECT_FALSE(corner->IsLeftNeighborLinkable());
  EXPECT_EQ(corner->RelativePosition(nullptr), Pipe::Position::UP);
  // These two tiles differ by three columns and seven rows, and the column difference decides the
  // answer.
  EXPECT_EQ(top->RelativePosition(corner), Pipe::Position::LEFT);
  EXPECT_EQ(corner->RelativePosition(top), Pipe::Position::RIGHT);
}

TEST_F(PipeTest, TheSourceAndTheDrainJoinTheOutside) {
  // Column 2: source straight at row 7, straight below it, the drain at row 0
  // in column 5; a second straight in row 7.
  LoadRows({"..11..", "..2...", "......", "......", "......", "......", "......", ".....1"}, 2, 5);
  Pipe* source = At(2, 7);
  Pipe* below = At(2, 6);
  Pipe* otherTop = At(3, 7);
  Pipe* drain = At(5, 0);
  ASSERT_TRUE(source->first);
  ASSERT_TRUE(drain->last);
  SetAngle(2, 7, 90);
  SetAngle(2, 6, 90);
  SetAngle(3, 7, 90);
  SetAngle(5, 0, 90);
  EXPECT_TRUE(source->IsUpLinked());
  EXPECT_FALSE(otherTop->IsUpLinked());  // row 7 but not the source
  EXPECT_TRUE(drain->IsDownLinked());
  EXPECT_EQ(source->Next(nullptr), below);  // never the missing tile above
  // Coming from the source leaves only the bottom open, and no tile lies there.
  EXPECT_EQ(below->Next(source), nullptr);  // row 5 is empty
  EXPECT_EQ(drain->Next(nullptr), nullptr);
  SetAngle(2, 7, 0);
  EXPECT_FALSE(source->IsUpLinked());
}

TEST_F(PipeTest, NextFromTheDrainEnteredFromAboveEndsTheWalk) {
  LoadRows({".1....", ".2....", ".2....", ".2....", ".2....", ".2....", ".2....", ".1...."}, 1, 1);
  // All eight straights stand upright, giving an unbroken path from row 7 to row 0. The drain's
  // way on leads off the board, so Next gives null and GetLast returns the drain itself.
  for (int r = 0; r < 8; ++r) SetAngle(1, r, 90);
  EXPECT_EQ(At(1, 0)->Next(At(1, 1)), nullptr);
  EXPECT_EQ(party->GetLast(At(1, 7), nullptr), At(1, 0));
}

}  // namespace
