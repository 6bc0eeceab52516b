/*
 * Checks the easing curves at known points, then runs tweens in a test engine frame by frame. A
 * tween belongs to an owner object and runs under a string key; the tests advance a set number of
 * 1/60 s frames and look at what its step and completion callbacks recorded. Between them they
 * cover a normal end and the ways a tween is cut short: a new one under its key, its owner
 * destroyed, a scene load.
 */
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "support/TestEngine.h"

namespace {

struct EaseCase {
  Ease ease;
  float t, expected;
};

TEST(Ease, EndsAndMiddle) {
  // The quarter point pins the cubic's shape, which the ends and middle cannot: 4 * 0.25^3 =
  // 0.0625.
  const EaseCase cases[] = {
      {Ease::CubicInOut, 0, 0},      {Ease::CubicInOut, 1, 1},    {Ease::CubicInOut, 0.5f, 0.5f},
      {Ease::CubicInOut, 0.25f, 0.0625f}, {Ease::SineInOut, 0, 0}, {Ease::SineInOut, 1, 1},
      {Ease::SineInOut, 0.5f, 0.5f}, {Ease::Linear, 0.3f, 0.3f},
  };
  for (const auto& c : cases) EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-6) << "t=" << c.t;
}

TEST(Tween, StepsEveryFrameAndEndsExactlyAtTheEndValue) {
  TestEngine t;
  GameObject* owner = t->CreateObject("o");
  std::vector<float> values;
  int completions = 0;
  t->Tweens().Start(owner, "k", 3.7f, 12.3f, 0.5f, Ease::CubicInOut, [&](float v, float) { values.push_back(v); },
                    [&] { ++completions; });
  // Ten frames more than the tween needs, so a step or completion after its end would be counted.
  t.Frames(40);
  ASSERT_EQ(values.size(), 30u);  // 0.5 s of 1/60 s frames
  EXPECT_EQ(values.back(), 12.3f);
  EXPECT_EQ(completions, 1);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST(Tween, ANewTweenUnderARunningKeyStopsTheOldOneWithoutItsCompletion) {
  TestEngine t;
  GameObject* owner = t->CreateObject("o");
  int firstDone = 0, secondDone = 0;
  float lastFirst = 0;
  t->Tweens().Start(owner, "k", 0, 100, 1, Ease::Linear, [&](float v, float) { lastFirst = v; }, [&] { ++firstDone; });
  t.Frames(30);
  t->Tweens().Start(owner, "k", lastFirst, 0, 1, Ease::Linear, nullptr, [&] { ++secondDone; });
  // The first tween had about 30 frames left, so within these 70 it would have moved lastFirst on
  // from 50 and completed, had it not been stopped.
  t.Frames(70);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_NEAR(lastFirst, 50, 0.5f);
}

TEST(Tween, ACompletionMayStartTheNextTween) {
  TestEngine t;
  GameObject* owner = t->CreateObject("o");
  std::vector<std::string> order;
  t->Tweens().Start(owner, "up", 1, 2, 0.25f, Ease::CubicInOut, nullptr, [&] {
    order.push_back("up");
    // Starts a tween while the engine is still finishing another, so the running list must stand
    // being added to from a callback.
    Engine::Current().Tweens().Start(owner, "down", 2, 1, 0.25f, Ease::CubicInOut, nullptr,
                                     [&] { order.push_back("down"); });
  });
  t.Frames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"up", "down"}));
}

TEST(Tween, SceneLoadDropsAllAndADestroyedOwnerStopsItsOwn) {
  TestEngine t;
  t->Scenes().Add("Empty", [] {});
  GameObject* a = t->CreateObject("a");
  GameObject* b = t->CreateObject("b");
  int steps = 0, done = 0;
  t->Tweens().Start(a, "a", 0, 1, 1, Ease::Linear, [&](float, float) { ++steps; }, [&] { ++done; });
  t->Tweens().Start(b, "b", 0, 1, 1, Ease::Linear, nullptr, [&] { ++done; });
  t->Destroy(a);
  t.Frames(1);  // a goes at the end of this frame, after one step
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(t->Tweens().IsRunning("a"));
  EXPECT_TRUE(t->Tweens().IsRunning("b"));
  t->LoadScene("Empty");
  // Longer than b's one second, so b would have completed here had the load not dropped it.
  t.Frames(80);
  EXPECT_EQ(t->Tweens().Count(), 0u);
  EXPECT_EQ(done, 0);
}

}  // namespace
