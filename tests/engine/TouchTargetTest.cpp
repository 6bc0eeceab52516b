// A control is reached a fingertip around it: a press anywhere in its touch
// target (at least 96 x 96 canvas units, kept on the screen) reaches it even
// where its picture is smaller, a picture of its own never loses a press to a
// neighbour's target, and scene dumps show each control's target.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "support/TestEngine.h"

namespace {

struct TargetCase {
  const char* what;
  Vec2 size;   // the picture, canvas units
  Vec3 at;     // UI position: from the canvas' middle, y up
  Vec2 press;  // canvas units from the top-left
  bool reached;
  RectF target;
};

// The canvas' middle is (360, 640).
const TargetCase kCases[] = {
    {"a small button: inside its picture", {60, 40}, {0, 0, 0}, {360, 640}, true, {312, 592, 96, 96}},
    {"a small button: a finger beside it", {60, 40}, {0, 0, 0}, {405, 640}, true, {312, 592, 96, 96}},
    {"a small button: past its target", {60, 40}, {0, 0, 0}, {410, 640}, false, {312, 592, 96, 96}},
    {"a small button: below it", {60, 40}, {0, 0, 0}, {360, 685}, true, {312, 592, 96, 96}},
    {"a big button's target is its picture", {200, 100}, {0, 0, 0}, {462, 640}, false, {260, 590, 200, 100}},
    {"a long thin button grows only across", {300, 40}, {0, 0, 0}, {360, 680}, true, {210, 592, 300, 96}},
    // Drawn 5 units from the top: its target is kept on the screen, so it
    // reaches further down instead.
    {"at the top edge the target stays on the screen", {68, 68}, {-274, 601, 0}, {52, 92}, true, {38, 0, 96, 96}},
    {"at the left edge too", {40, 40}, {-350, 0, 0}, {90, 640}, true, {0, 592, 96, 96}},
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

class TouchTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TouchTargets, APressInTheTargetClicksAndTheDumpShowsIt) {
  const TargetCase& c = GetParam();
  SCOPED_TRACE(c.what);
  TestEngine t;
  GameObject* canvas = t->CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  // A panel behind takes the presses no control takes, as dialogs do.
  t->CreateObject("panel", canvas)->AddBehaviour<Image>("", Vec2{720, 1280});
  GameObject* o = t->CreateObject("it", canvas);
  o->SetLocalPosition(c.at);
  o->AddBehaviour<Image>("", c.size);
  int clicks = 0;
  o->AddBehaviour<Button>()->onClick.AddListener([&] { ++clicks; });
  t.Frames(1);
  t.Press(c.press);
  t.Frames(1);
  t.Release(c.press);
  t.Frames(1);
  EXPECT_EQ(clicks, c.reached ? 1 : 0);

  const nlohmann::json dump = t->Dump();
  nlohmann::json it;
  for (auto& d : dump["objects"])
    if (d["name"] == "it") it = d;
  ASSERT_TRUE(it.contains("target")) << it.dump();
  const float want[] = {c.target.x, c.target.y, c.target.w, c.target.h};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(it["target"][i].get<float>(), want[i], 1e-3) << it["target"].dump();
}

INSTANTIATE_TEST_SUITE_P(Controls, TouchTargets, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return "Case" + std::to_string(c.index); });

TEST(TouchTargets, APictureOfItsOwnKeepsItsPressesFromANeighboursTarget) {
  TestEngine t;
  GameObject* canvas = t->CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  int small = 0, big = 0;
  // A small button drawn after (over) a big one just right of it: the small
  // one's target reaches 28 units into the big one's picture.
  GameObject* b = t->CreateObject("big", canvas);
  b->SetLocalPosition({100, 0, 0});
  b->AddBehaviour<Image>("", Vec2{160, 160});
  b->AddBehaviour<Button>()->onClick.AddListener([&] { ++big; });
  GameObject* s = t->CreateObject("small", canvas);
  s->AddBehaviour<Image>("", Vec2{40, 40});
  s->AddBehaviour<Button>()->onClick.AddListener([&] { ++small; });
  t.Frames(1);
  auto tap = [&](Vec2 p) {
    t.Press(p);
    t.Frames(1);
    t.Release(p);
    t.Frames(1);
  };
  tap({385, 640});  // in the big picture, in the small one's target
  EXPECT_EQ(big, 1);
  EXPECT_EQ(small, 0);
  tap({375, 640});  // beside the small picture, outside the big one
  EXPECT_EQ(small, 1);
  EXPECT_EQ(big, 1);
}

TEST(TouchTargets, ASmallWorldColliderIsReachedAFingerAroundItButNeverOverAnother) {
  TestEngine t;
  int valve = 0, tile = 0;
  struct Counter : Behaviour {
    int* n = nullptr;
    void OnPointerDown() override { ++*n; }
  };
  GameObject* v = t->CreateObject("valve");
  Collider::Circle(*v, 0.2f);  // 40 canvas units across, at (360, 640)
  v->AddBehaviour<Counter>()->n = &valve;
  GameObject* w = t->CreateObject("tile");
  w->SetPosition({0.9f, 0, 0});  // 100 units wide from x 400
  w->AddBehaviour<Collider>(Vec2{1, 1});
  w->AddBehaviour<Counter>()->n = &tile;
  t.Frames(1);
  auto press = [&](Vec2 p) {
    t.Press(p);
    t.Frames(1);
    t.Release(p);
    t.Frames(1);
  };
  press({360, 685});  // below it, inside its target
  press({315, 640});  // left of it
  press({405, 640});  // in its target, but on the tile
  press({360, 700});  // past the target
  EXPECT_EQ(valve, 2);
  EXPECT_EQ(tile, 1);

  const nlohmann::json dump = t->Dump();
  nlohmann::json it;
  for (auto& d : dump["objects"])
    if (d["name"] == "valve") it = d;
  ASSERT_TRUE(it.contains("target")) << it.dump();
  EXPECT_NEAR(it["target"][2].get<float>(), 96, 1e-3);
  EXPECT_NEAR(it["target"][0].get<float>(), 312, 1e-3);
}

}  // namespace
