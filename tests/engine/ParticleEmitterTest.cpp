// Particles as they are drawn: a round picture unturned, any other turned by
// its particle's turn, with the same random draws either way.
#include <gtest/gtest.h>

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

}  // namespace
