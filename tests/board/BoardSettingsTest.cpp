// The board under the player's settings: patterned water (stripes that run
// the way the water does and drift with time, switched on and off at once)
// and reduced motion (fireworks that burst without turning).
#include <gtest/gtest.h>

#include "engine/Motion.h"
#include "engine/ParticleEmitter.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "game/board/WaterPattern.h"
#include "support/BoardFixture.h"

namespace {

class BoardSettings : public BoardFixture {
 protected:
  // A straight column 2 from the source to the drain, every tile at `angle`.
  void LoadColumn(float angle) {
    LoadRows({"..1...", "..2...", "..2...", "..2...", "..2...", "..2...", "..2...", "..1..."}, 2, 2);
    for (int dy = 0; dy < 8; ++dy) SetAngle(2, dy, angle);
    party->shouldFlow = true;
    party->UpdateWater();
  }
  WaterPattern* Stripes(int dx, int dy) {
    GameObject* s = At(dx, dy)->waterIn->FindChild("stripes");
    return s ? s->GetBehaviour<WaterPattern>() : nullptr;
  }
  std::string Shown(int dx, int dy) { return Stripes(dx, dy)->gameObject().GetBehaviour<SpriteRenderer>()->Sprite(); }
};

TEST_F(BoardSettings, StripesRunTheWayTheWaterDoesAndMeetFromTileToTile) {
  // A straight tile's picture runs from its left side at angle 0: at 270 that
  // side is on top, where the water comes in; at 90 it is at the bottom.
  const struct {
    float angle;
    bool reversed;
  } cases[] = {{270, false}, {90, true}};
  Prefs::Current().SetInt(WaterPattern::kKey, 1);
  for (auto& c : cases) {
    LoadColumn(c.angle);
    ASSERT_TRUE(At(2, 0)->WaterShown()) << c.angle;
    const int k = static_cast<int>(t->Time() * WaterPattern::kPhasesPerSecond) % WaterPattern::kPhases;
    for (int dy = 0; dy < 8; ++dy) {
      WaterPattern* stripes = Stripes(2, dy);
      ASSERT_NE(stripes, nullptr);
      // Seen from the far end, the same stripes are half a period further on.
      EXPECT_EQ(stripes->Phase(), c.reversed ? (9 - k) % 6 : k) << c.angle << " row " << dy;
      EXPECT_EQ(Shown(2, dy), "water_line_stripes_" + std::to_string(stripes->Phase()));
    }
  }
}

TEST_F(BoardSettings, StripesDriftAFewTimesASecondAndGoAtOnceWhenSwitchedOff) {
  Prefs::Current().SetInt(WaterPattern::kKey, 1);
  LoadColumn(270);
  const int framesAPhase = static_cast<int>(60 / WaterPattern::kPhasesPerSecond);
  const int before = Stripes(2, 4)->Phase();
  for (int i = 0; i < framesAPhase && Stripes(2, 4)->Phase() == before; ++i) t.Frames(1);  // a phase's start
  const int first = Stripes(2, 4)->Phase();
  EXPECT_EQ(first, (before + 1) % WaterPattern::kPhases);
  t.Frames(framesAPhase - 1);
  EXPECT_EQ(Stripes(2, 4)->Phase(), first) << "one picture for a sixth of a second";
  t.Frames(1);
  EXPECT_EQ(Stripes(2, 4)->Phase(), (first + 1) % WaterPattern::kPhases);
  EXPECT_TRUE(Stripes(2, 4)->NeedsFrames());

  WaterPattern::SetEnabled(false);
  EXPECT_EQ(Prefs::Current().GetInt(WaterPattern::kKey, -1), 0);
  for (int dy = 0; dy < 8; ++dy) {
    EXPECT_EQ(Stripes(2, dy)->Phase(), -1);
    EXPECT_EQ(Shown(2, dy), "");
  }
  EXPECT_FALSE(Stripes(2, 4)->NeedsFrames());
  WaterPattern::SetEnabled(true);
  EXPECT_GE(Stripes(2, 4)->Phase(), 0) << "back at once, without waiting for a frame";
}

TEST_F(BoardSettings, WithoutThePatternTheWaterHasNoStripes) {
  LoadColumn(270);
  t.Frames(30);
  for (int dy = 0; dy < 8; ++dy) EXPECT_EQ(Shown(2, dy), "");
}

TEST_F(BoardSettings, FireworksBurstWithoutTurningUnderReducedMotion) {
  const struct {
    int reduced;
    float spin;
  } cases[] = {{0, 240}, {1, 0}};
  Load(BeginnerOne());
  for (auto& c : cases) {
    Prefs::Current().SetInt(Motion::kKey, c.reduced);
    GameObject* fireworks = t->Instantiate("Fireworks", {0, 0, 0});
    auto* emitter = fireworks->GetBehaviour<ParticleEmitter>();
    EXPECT_FLOAT_EQ(emitter->spin, c.spin) << c.reduced;
    EXPECT_EQ(emitter->burst, 48) << "the same burst either way";
  }
}

}  // namespace
