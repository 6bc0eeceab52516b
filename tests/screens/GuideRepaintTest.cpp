// The first level's guide over a spraying board repainted in parts: its ring
// grows and fades over the spray, drawn resized; every frame equals the same
// frame drawn whole.
#include <gtest/gtest.h>

#include "engine/ParticleEmitter.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/levels/Intent.h"
#include "game/levels/World.h"
#include "support/GameTestEngine.h"
#include "support/RepaintCheck.h"

namespace {

TEST(GuideRepaint, TheRingBesideTheSprayRepaintsAsItsWholeRedraw) {
  GameTestEngineOn<HeadlessBackend> t;
  Intent::world = MakeWorldByKey("beginner");
  Intent::level_id = 1;
  t->LoadScene("Game");
  t.Frames(240);
  ASSERT_NE(t->Find("Guide/Ring"), nullptr) << "the guide shows on a first launch";
  auto* spray = t->Find("Water")->GetBehaviour<ParticleEmitter>();
  ASSERT_TRUE(spray && spray->IsPlaying());
  RepaintRun run = RunAndCompareRepaints(*t, t.backend, 90);
  EXPECT_GE(run.areas.size(), 89u) << "all but the first frame repaint parts";
}

}  // namespace
