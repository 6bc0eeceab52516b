// Particles as they are drawn: a round picture unturned, any other turned by
// its particle's turn, with the same random draws either way.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/FrameRecorder.h"
#include "engine/ParticleEmitter.h"
#include "support/TestEngine.h"

namespace {

struct Drawn {
  std::vector<float> rotations;
  float nextDraw;  // the effects' random stream after the burst
};

Drawn Burst(bool round) {
  TestEngine t;
  auto* p = t->CreateObject("Spray")->AddBehaviour<ParticleEmitter>();
  p->rate = 0;
  p->burst = 12;
  p->spin = 90;
  p->round = round;
  p->Play();
  t.Frames(3);
  FrameCommands frame;
  FrameRecorder recorder(t->GetRenderer());
  recorder.Start(frame);
  recorder.Begin(p, std::nullopt);
  p->Draw(recorder);
  Drawn d;
  for (const DrawCommand& c : frame.commands) d.rotations.push_back(c.rotation);
  d.nextDraw = t->EffectsRand().Range(0.f, 1.f);
  return d;
}

TEST(ParticleEmitter, ARoundPictureIsDrawnUnturnedAndTakesTheSameRandomDrawsAsATurnedOne) {
  const Drawn round = Burst(true), turned = Burst(false);
  ASSERT_EQ(round.rotations.size(), 12u);
  ASSERT_EQ(turned.rotations.size(), 12u);
  for (float r : round.rotations) EXPECT_EQ(r, 0.f);
  int turnedOnes = 0;
  for (float r : turned.rotations) turnedOnes += r != 0.f;
  EXPECT_GE(turnedOnes, 11);
  EXPECT_EQ(round.nextDraw, turned.nextDraw);
}

// A picture with a symmetry is drawn at its turn folded into the span that
// looks the same, in whole steps; on a size ladder the sizes drawn are a
// handful over the whole burst, from its start size to half a rung below its end size.
TEST(ParticleEmitter, FoldedTurnsAndLadderedSizesStayNearTheExactOnes) {
  const struct {
    int symmetry;
    float sizeStep;
    float span;       // the turns drawn lie in [0, span)
    size_t maxSizes;  // distinct sizes drawn over the burst
  } kCases[] = {{5, 0.08f, 72.f, 16}, {4, 0.15f, 90.f, 9}};
  for (const auto& k : kCases) {
    TestEngine t;
    auto* p = t->CreateObject("Burst")->AddBehaviour<ParticleEmitter>();
    p->rate = 0;
    p->burst = 40;
    p->lifetime = 1.2f;
    p->spin = 240;
    p->startSize = 0.32f;
    p->endSize = 0.1f;
    p->symmetry = k.symmetry;
    p->sizeStep = k.sizeStep;
    p->Play();
    std::set<float> sizes;
    for (int f = 0; f < 60; ++f) {
      t.Frames(1);
      FrameCommands frame;
      FrameRecorder recorder(t->GetRenderer());
      recorder.Start(frame);
      recorder.Begin(p, std::nullopt);
      p->Draw(recorder);
      for (const DrawCommand& c : frame.commands) {
        EXPECT_GE(c.rotation, 0.f);
        EXPECT_LT(c.rotation, k.span) << "symmetry " << k.symmetry;
        EXPECT_NEAR(std::remainder(c.rotation, kTurnStepDeg), 0.f, 1e-3f);
        sizes.insert(c.size.x);
        const float perUnit = t->CanvasPerUnit();
        EXPECT_LE(c.size.x, 0.32f * perUnit * 1.001f);
        EXPECT_GE(c.size.x, 0.1f * perUnit / (1 + k.sizeStep / 2) * 0.999f);
      }
    }
    EXPECT_LE(sizes.size(), k.maxSizes) << "symmetry " << k.symmetry;
    EXPECT_GE(sizes.size(), 3u);
  }
}

}  // namespace
