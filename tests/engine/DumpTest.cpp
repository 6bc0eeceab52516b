// A scene dump tells where each drawable object lies on the screen: its
// "rect" in canvas units after its transform, its parents and the camera.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/WrappedText.h"
#include "support/TestEngine.h"

namespace {

// The object the case builds is named "it"; the null renderer measures a text
// as 0.6 x its size per character by its size.
struct DrawnCase {
  // Shown with each failure through SCOPED_TRACE, since the generated test name is only a number.
  const char* what;
  std::function<void(Engine&)> build;
  std::optional<RectF> rect;  // none: the dump has no "rect"
  const char* key = "rect";
};

// The position is local, so with a parent it goes through the parent's scale, turn and place
// before the camera sees it.
GameObject* Sprite(Engine& e, Vec3 at, Vec2 size, GameObject* parent = nullptr) {
  GameObject* o = e.CreateObject("it", parent);
  o->SetLocalPosition(at);
  o->AddBehaviour<SpriteRenderer>("tile_line", size);
  return o;
}

// The object's origin is the middle of the 720 x 1280 canvas, (360, 640). Placed at (10, 20), a
// 100 x 50 image has its centre at (370, 620) and its corner at (320, 595).
GameObject* Ui(Engine& e, Vec3 at) {
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  GameObject* o = e.CreateObject("it", canvas);
  o->SetLocalPosition(at);
  return o;
}

// At size 20 "abcd" is 4 x 0.6 x 20 = 48 wide and 20 high. The alignment moves only x: 360 - 24 =
// 336 centred, 360 left, 360 - 48 = 312 right.
Text* UiText(Engine& e, const char* text, TextAlign align, Vec2 scale = {1, 1}) {
  GameObject* o = Ui(e, {0, 0, 0});
  o->SetLocalScale(scale);
  return o->AddBehaviour<Text>(text, 20, Color{}, false, align);
}

// Each rect is the top left corner, then width and height, y down. For the first case the centre
// is (360 + 100, 640 - 200) = (460, 440), and half of 120 off each gives (400, 380).
const DrawnCase kCases[] = {
    {"a world sprite, 100 canvas units a world unit, y down",
     [](Engine& e) { Sprite(e, {1, 2, 0}, {1.2f, 1.2f}); }, RectF{400, 380, 120, 120}},
    {"a quarter-turned sprite swaps its sides",
     [](Engine& e) { Sprite(e, {0, 0, 0}, {1, 2})->SetLocalRotation(90); }, RectF{260, 590, 200, 100}},
    {"an eighth-turned square is boxed",
     [](Engine& e) { Sprite(e, {0, 0, 0}, {1, 1})->SetLocalRotation(45); },
     RectF{360 - 70.710678f, 640 - 70.710678f, 141.421356f, 141.421356f}},
    {"a parent's place, scale and turn carry over",
     [](Engine& e) {
       // Scale comes first, then turn, then place: (0.5, 0) doubles to (1, 0), turns to (0, 1) and
       // moves to (1, 1). In another order the sprite would land elsewhere.
       GameObject* parent = e.CreateObject("parent");
       parent->SetLocalPosition({1, 0, 0});
       parent->SetLocalScale({2, 2});
       parent->SetLocalRotation(90);
       Sprite(e, {0.5f, 0, 0}, {1, 0.5f}, parent);  // at (1, 1), 2 x 1 turned upright
     },
     RectF{410, 440, 100, 200}},
    {"the camera's place moves the world",
     [](Engine& e) {
       // The sprite shifts against the camera: one unit right and one down of the middle, so its
       // centre is (460, 740).
       e.CreateObject("cam")->AddBehaviour<Camera>()->gameObject().SetLocalPosition({-1, 1, 0});
       Sprite(e, {0, 0, 0}, {1, 1});
     },
     RectF{410, 690, 100, 100}},
    {"the camera's view fits its height of the world into its area of the screen",
     [](Engine& e) {
       // The height alone sets the scale, 1168 / 12.8 = 91.25. The sprite's centre is then (360 +
       // 91.25, 584), and taking off half of 91.25 x 182.5 gives the corner.
       auto* cam = e.CreateObject("cam")->AddBehaviour<Camera>();
       cam->viewArea = {0, 0, 720, 1168};
       cam->viewHeight = 12.8f;  // 91.25 canvas units a world unit, the origin at (360, 584)
       Sprite(e, {1, 0, 0}, {1, 2});
     },
     RectF{405.625f, 492.75f, 91.25f, 182.5f}},
    {"a sprite without a picture draws nothing",
     [](Engine& e) { e.CreateObject("it")->AddBehaviour<SpriteRenderer>("", Vec2{1, 1}); }, std::nullopt},
    {"a UI image, centred on its object, canvas units from the middle, y up",
     [](Engine& e) { Ui(e, {10, 20, 0})->AddBehaviour<Image>("", Vec2{100, 50}); }, RectF{320, 595, 100, 50}},
    {"a turned UI picture is boxed",
     [](Engine& e) {
       GameObject* o = Ui(e, {0, 0, 0});
       o->SetLocalRotation(270);
       o->AddBehaviour<Image>("tile_line", Vec2{100, 50});
     },
     RectF{335, 590, 50, 100}},
    {"a transparent image still shows where it lies",
     [](Engine& e) { Ui(e, {0, 0, 0})->AddBehaviour<Image>("", Vec2{10, 10}, Color{0, 0, 0, 0}); },
     RectF{355, 635, 10, 10}},
    {"a centred text", [](Engine& e) { UiText(e, "abcd", TextAlign::Center); }, RectF{336, 630, 48, 20}},
    {"a left-aligned text starts at its object", [](Engine& e) { UiText(e, "abcd", TextAlign::Left); },
     RectF{360, 630, 48, 20}},
    {"a right-aligned text ends at its object", [](Engine& e) { UiText(e, "abcd", TextAlign::Right); },
     RectF{312, 630, 48, 20}},
    {"a scaled text is measured at its drawn size",
     [](Engine& e) { UiText(e, "abcd", TextAlign::Center, {2, 2}); }, RectF{312, 620, 96, 40}},
    {"an empty text draws nothing", [](Engine& e) { UiText(e, "", TextAlign::Center); }, std::nullopt},
    {"a text in the world follows the camera",
     [](Engine& e) {
       // The place is in world units but the text size stays in canvas units: centre (460, 740), 2
       // x 0.6 x 10 = 12 wide and 10 high.
       GameObject* o = e.CreateObject("it");
       o->SetLocalPosition({1, -1, 0});
       o->AddBehaviour<Text>("ab", 10, Color{})->worldSpace = true;
     },
     RectF{454, 735, 12, 10}},
    {"a wrapped text boxes its lines",
     [](Engine& e) { Ui(e, {0, 0, 0})->AddBehaviour<WrappedText>("aaaa bb", 10, Color{}, 30.f); },
     RectF{348, 628.75f, 24, 22.5f}},
    {"two drawables on one object: the box around both",
     [](Engine& e) {
       // The image spans 350 to 370 across and 590 to 690 down, the text 330 to 390 and 635 to
       // 645. The width thus comes from the text and the height from the image.
       GameObject* o = Ui(e, {0, 0, 0});
       o->AddBehaviour<Image>("", Vec2{20, 100});
       o->AddBehaviour<Text>("abcdefghij", 10, Color{});
     },
     RectF{330, 590, 60, 100}},
    {"a mask shows its clip",
     [](Engine& e) { Ui(e, {0, -100, 0})->AddBehaviour<RectMask>()->size = {200, 300}; }, RectF{260, 590, 200, 300},
     "clip"},
};

class DrawnRectTest : public ::testing::TestWithParam<DrawnCase> {};

// The dump is taken straight after building, with no frame run in between, so the rect has to
// follow from the objects' state alone.
TEST_P(DrawnRectTest, TheDumpShowsWhereItDraws) {
  SCOPED_TRACE(GetParam().what);
  TestEngine t;
  GetParam().build(*t);
  const nlohmann::json dump = t->Dump();
  nlohmann::json it;
  // Stays null when no object has the name, which the assertion below turns into a failure. If
  // several had it, the last would count.
  for (auto& o : dump["objects"])
    if (o["name"] == "it") it = o;
  ASSERT_FALSE(it.is_null());
  const char* key = GetParam().key;
  // Drawing nothing means the key is absent, not a rect of zero size. The return also keeps the
  // empty optional from being dereferenced below.
  if (!GetParam().rect) {
    EXPECT_FALSE(it.contains(key)) << it.dump();
    return;
  }
  ASSERT_TRUE(it.contains(key)) << it.dump();
  const RectF r = *GetParam().rect;
  const float want[] = {r.x, r.y, r.w, r.h};
  // Turns and scales are worked out in floats, so the sides are compared within a thousandth of a
  // canvas unit.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(it[key][i].get<float>(), want[i], 1e-3) << i << " of " << it[key].dump();
}

// GoogleTest takes only letters, digits and underscores in these names, which the sentences in
// `what` would break. The index follows the table's order, so a case inserted midway renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Drawables, DrawnRectTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
