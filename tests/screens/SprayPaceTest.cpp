// The spraying board, nothing else moving, draws at the spray's own calm rate
// on a loop woken every 1/60 s (the browser's), or at every frame of a loop
// whose frames take longer; a finger on the board brings every frame back at
// once, for as long as it is down, and the calm rate after it is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ParticleEmitter.h"
#include "engine/Prefs.h"
#include "game/board/BoardPieces.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/levels/World.h"
#include "game/screens/FirstLevelGuide.h"
#include "support/GameTestEngine.h"
#include "support/WindowClockBackend.h"

namespace {

struct SprayPace : ::testing::Test {
  GameTestEngineOn<WindowClockBackend> t;

  void SetUp() override {
    Prefs::Current().SetInt(FirstLevelGuide::kDoneKey, 1);
    Intent::world = MakeWorldByKey("beginner");
    Intent::level_id = 1;
    t->Rand().Seed(4);
    t->LoadScene("Game");
    t.Frames(300);  // the board is dealt and settles
  }
  // Frames shown over `frames` frames of the loop.
  int Shown(int frames) {
    const int before = t.backend.presented;
    t.Frames(frames);
    return t.backend.presented - before;
  }
};

TEST_F(SprayPace, TheSprayAloneIsDrawnAtItsCalmRate) {
  auto* spray = t->Find("Water")->GetBehaviour<ParticleEmitter>();
  ASSERT_TRUE(spray && spray->IsPlaying()) << "beginner 1 sprays out of its open end";
  EXPECT_EQ(t->FrameRateWanted(), BoardPieces::kSprayFrameRate);
  // Frames the loop runs a second: each frame of 1/60 s, of 1/35 s (a
  // browser whose frames take longer), of 1/15 s (slower than the spray's).
  for (const int loopRate : {60, 35, 15}) {
    t.backend.frame = 1.0 / loopRate;
    t.Frames(loopRate);  // a second to settle into it
    const int expected = 3 * std::min(loopRate, static_cast<int>(BoardPieces::kSprayFrameRate));
    EXPECT_NEAR(Shown(3 * loopRate), expected, 1) << "three seconds of spray, the loop at " << loopRate << "/s";
  }
}

TEST_F(SprayPace, AFingerOnTheBoardIsFollowedEveryFrame) {
  const Vec2 tile = t->ScreenPointOf(t->FindObjectsOfType<Pipe>().front()->gameObject());
  t.Press(tile);
  t.Frames(1);
  EXPECT_EQ(t->FrameRateWanted(), Engine::kFullRate) << "the press, at once";
  // A drag round the tile, a move every frame, then a still finger.
  int shown = 0;
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * 6.2832f / 60;
    t.Move({tile.x + 20 * std::cos(a), tile.y + 20 * std::sin(a)});
    shown += Shown(1);
  }
  EXPECT_EQ(shown, 60) << "every frame of the drag";
  t.Frames(30);
  EXPECT_EQ(t->FrameRateWanted(), Engine::kFullRate) << "the finger still down";
  t.Release(tile);
  t.Frames(120);  // the tile's turn, if it turns
  if (t->Find("Water")->GetBehaviour<ParticleEmitter>()->IsPlaying()) {
    EXPECT_EQ(t->FrameRateWanted(), BoardPieces::kSprayFrameRate) << "calm again";
  }
}

}  // namespace
