// The UI controls as a player meets them: buttons and toggles under clicks,
// drags and the switch; the scroll view under drags, flings and the wheel; the
// grid's cells.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Toggle.h"
#include "support/TestEngine.h"

namespace {

class Widgets : public ::testing::Test {
 protected:
  TestEngine t;
  GameObject* canvas = nullptr;

  Widgets() {
    canvas = t->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
  }
  // Puts a 200 x 100 picture on the object before the control, which needs it to be pressed and
  // tinted. At the default position it covers x 260 to 460 and y 590 to 690 on the canvas.
  template <class Control>
  Control* Make(Vec3 at = {}) {
    GameObject* o = t->CreateObject("Control", canvas);
    o->SetLocalPosition(at);
    o->AddBehaviour<Image>("", Vec2{200, 100});
    return o->AddBehaviour<Control>();
  }
  // Press and release each get a frame of their own, so the control sees the pointer down before
  // it sees it up.
  void Tap(Vec2 p) {
    t.Press(p);
    t.Frames(1);
    t.Release(p);
    t.Frames(1);
  }
};

constexpr Vec2 kCentre{360, 640};

TEST_F(Widgets, AButtonRunsEachListenerOncePerClickAndNothingWhenSwitchedOff) {
  Button* b = Make<Button>();
  int first = 0, second = 0;
  b->onClick.AddListener([&] { ++first; });
  b->onClick.AddListener([&] { ++second; });
  t.Frames(1);
  Tap(kCentre);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  b->SetInteractable(false);
  Tap(kCentre);
  EXPECT_EQ(first, 1);
}

TEST_F(Widgets, APressThatTurnsIntoADragIsNoClick) {
  Button* b = Make<Button>();
  // A drag needs a taker: the button's parent scrolls.
  canvas->AddBehaviour<ScrollView>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  t.Frames(1);
  t.Press(kCentre);
  t.Frames(1);
  t.Move({360, 660});
  t.Frames(1);
  EXPECT_EQ(b->CurrentState(), Selectable::State::Normal);  // no longer looks held
  // Let go back at the starting point, over the button, so only the drag in between can be what
  // cancels the click.
  t.Release({360, 640});
  t.Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, TheColourSetTintsTheImageByState) {
  Button* b = Make<Button>();
  ColorBlock c;
  c.normalColor = {1, 0, 0, 1};
  c.highlightedColor = {0, 1, 0, 1};
  c.pressedColor = {0, 0, 1, 1};
  c.disabledColor = {1, 1, 1, 0.25f};
  // Six frames of 1/60 s: one frame after the pointer arrives the tint is still on its way, and
  // the six or seven frames waited below see each fade out.
  c.fadeDuration = 0.1f;
  b->SetColors(c);
  Image* image = b->gameObject().GetBehaviour<Image>();
  EXPECT_EQ(image->stateTint, c.normalColor);  // before the first frame: at once
  t.Frames(1);
  t.Move(kCentre);
  t.Frames(1);
  Color midway = image->stateTint;
  EXPECT_GT(midway.g, 0.f);
  EXPECT_LT(midway.g, 1.f);  // fading over the set's duration
  t.Frames(6);
  EXPECT_EQ(b->CurrentState(), Selectable::State::Highlighted);
  EXPECT_EQ(image->stateTint, c.highlightedColor);
  t.Press(kCentre);
  t.Frames(7);
  EXPECT_EQ(image->stateTint, c.pressedColor);
  t.Release(kCentre);
  // The pointer is still over the button, so the disabled colour has to win over the highlighted
  // one.
  b->SetInteractable(false);
  t.Frames(7);
  EXPECT_EQ(image->stateTint, c.disabledColor);
}

TEST_F(Widgets, HoverAndPressLightenAndScaleOnTopOfTheControlsOwnLook) {
  Button* b = Make<Button>();
  GameObject& o = b->gameObject();
  // A scale other than 1 shows that the state's scale multiplies the control's own: 2 * 1.1 = 2.2
  // hovered, 2 * 0.9 = 1.8 pressed.
  o.SetLocalScale({2, 2});
  Image* image = o.GetBehaviour<Image>();
  image->color = {0.5f, 0.5f, 0.5f, 1};
  ColorBlock c;
  c.highlightedColor = {1, 1, 1, 1};
  c.highlightedLighten = 0.5f;
  c.highlightedScale = 1.1f;
  c.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  c.pressedScale = 0.9f;
  b->SetColors(c);
  t.Frames(1);
  // Colours follow the same rule. Hovered, 0.5 times a tint of 1, lightened by 0.5, is drawn as
  // 0.75; pressed, 0.5 * 0.5 = 0.25.
  const struct {
    const char* what;
    bool over, held;
    Color drawn;
    float scale;
  } steps[] = {
      {"hovered", true, false, {0.75f, 0.75f, 0.75f, 1}, 2.2f},
      {"pressed", true, true, {0.25f, 0.25f, 0.25f, 1}, 1.8f},
      {"hovered again", true, false, {0.75f, 0.75f, 0.75f, 1}, 2.2f},
      {"away", false, false, {0.5f, 0.5f, 0.5f, 1}, 2.f},
  };
  bool held = false;
  for (const auto& step : steps) {
    Vec2 at = step.over ? kCentre : Vec2{40, 40};
    t.Move(at);
    // Press and release are sent only when `held` changes, so a step describes a state and the
    // loop works out the events that lead to it.
    if (step.held && !held) t.Press(at);
    if (!step.held && held) t.Release(at);
    held = step.held;
    t.Frames(10);
    EXPECT_NEAR(image->DrawnColor().r, step.drawn.r, 1e-5f) << step.what;
    EXPECT_NEAR(o.LocalScale().x, step.scale, 1e-5f) << step.what;
  }
  // Compared exactly: undoing 1.1 and 0.9 by division could leave rounding errors that grow with
  // each hover, so the control's own scale has to come back untouched.
  EXPECT_EQ(o.LocalScale().x, 2.f);  // exactly its own again
  EXPECT_EQ(o.LocalScale().y, 2.f);
}

TEST_F(Widgets, AToggleFlipsOnClickAndTellsOnlyWhenItShould) {
  Toggle* toggle = Make<Toggle>();
  GameObject* on = t->CreateObject("On", &toggle->gameObject());
  GameObject* off = t->CreateObject("Off", &toggle->gameObject());
  toggle->graphic = on;
  toggle->offGraphic = off;
  std::vector<bool> told;
  // Listening from before the first frame, so news of the starting state would be caught as well.
  toggle->onValueChanged.AddListener([&](bool v) { told.push_back(v); });
  t.Frames(1);
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  Tap(kCentre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);  // no change: no news
  Tap(kCentre);
  // Only the two taps are told, each turning the toggle off. The silent set in between turned it
  // on again, and setting it to the value it already had said nothing.
  EXPECT_EQ(told, (std::vector<bool>{false, false}));
}

TEST(GridLayout, PlacesChildrenRowByRowFromTheTopAndMeasuresTheGrid) {
  TestEngine t;
  GameObject* content = t->CreateObject("Content");
  auto* grid = content->AddBehaviour<GridLayout>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  grid->constraintCount = 3;
  grid->paddingTop = 5;
  grid->paddingBottom = 7;
  for (int i = 0; i < 7; ++i) t->CreateObject("Cell", content);
  t.Frames(1);
  // Columns lie 100 + 10 apart around the centre: -110, 0, 110. The first row's middle is at -(5 +
  // 25) = -30 and each further row is 50 + 20 = 70 lower, so cell 6, in the third row, is at -170.
  const struct {
    int index;
    float x, y;
  } cells[] = {{0, -110, -30}, {1, 0, -30}, {2, 110, -30}, {3, -110, -100}, {6, -110, -170}};
  for (auto& c : cells) {
    Vec3 p = content->Child(c.index)->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, c.x) << c.index;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.index;
  }
  EXPECT_FLOAT_EQ(grid->ContentSize().y, 5 + 3 * 50 + 2 * 20 + 7);
  // The eighth child takes the middle place of the third row.
  t->CreateObject("Late", content);
  t.Frames(1);
  EXPECT_FLOAT_EQ(content->Child(7)->LocalPosition().x, 0);  // a new child gets its cell
}

// A list of `items` rows of 100 units in a 400-unit viewport at the canvas centre.
class Scrolling : public ::testing::Test {
 protected:
  TestEngine t;
  ScrollView* view = nullptr;
  GameObject* content = nullptr;

  // Nests view, viewport and content, and hands the last two to the ScrollView before the first
  // frame runs. The list can scroll by items * 100 - 400 units, so ten items give 600.
  void Build(int items) {
    GameObject* canvas = t->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
    GameObject* v = t->CreateObject("Scroll View", canvas);
    v->AddBehaviour<Image>("", Vec2{300, 400}, Color{0, 0, 0, 0});
    GameObject* port = t->CreateObject("Viewport", v);
    port->AddBehaviour<RectMask>()->size = {300, 400};
    content = t->CreateObject("Content", port);
    auto* grid = content->AddBehaviour<GridLayout>();
    grid->cellSize = {100, 100};
    for (int i = 0; i < items; ++i) t->CreateObject("Item", content);
    view = v->AddBehaviour<ScrollView>();
    view->viewport = port;
    view->content = content;
    t.Frames(1);
  }
  // Moves the finger in equal steps, one a frame, and leaves it down: the caller has to release
  // it. Canvas y grows downwards, so a negative dy is a finger moving up.
  void Drag(float dy, int frames) {
    t.Press(kCentre);
    t.Frames(1);
    for (int i = 1; i <= frames; ++i) {
      t.Move({360, 640 + dy * static_cast<float>(i) / static_cast<float>(frames)});
      t.Frames(1);
    }
  }
  int Active() const {
    int n = 0;
    for (auto* c : content->Children()) n += c->ActiveSelf();
    return n;
  }
};

TEST_F(Scrolling, ADragMovesTheContentWithTheFingerWithinItsRange) {
  Build(10);
  EXPECT_FLOAT_EQ(view->MaxOffset(), 600);
  Drag(-200, 10);  // finger up: the content follows up
  // The whole 200 units count, including the first stretch before the press was known to be a
  // drag.
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 200);
  t.Release({360, 440});
  t.Frames(1);
  Drag(500, 10);  // far past the top
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
  t.Release({360, 1140});
  // Time for a bounce or a leftover fling to show: the list must stay at its top.
  t.Frames(30);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
}

TEST_F(Scrolling, AFlungListCoastsOnSlowsDownStopsAndAPressStopsItAtOnce) {
  // A range of 9600 units, so the end of the list cannot be what stops the fling. The drag below
  // moves 50 units a frame.
  Build(100);
  Drag(-300, 6);
  t.Release({360, 340});
  t.Frames(1);
  float released = view->ScrollOffset();
  ASSERT_TRUE(view->Moving());
  t.Frames(10);
  float coasted = view->ScrollOffset() - released;
  EXPECT_GT(coasted, 50.f);
  t.Frames(10);
  EXPECT_LT(view->ScrollOffset() - released - coasted, coasted);  // slower now
  t.Press({360, 700});
  t.Frames(2);
  EXPECT_FALSE(view->Moving());
  t.Release({360, 700});
  // Ten seconds after a press and release in one place, the old fling must not have come back.
  t.Frames(600);
  EXPECT_FALSE(view->Moving());
}

TEST_F(Scrolling, TheWheelGlidesANotchAtATimeAndNeverPastTheEnds) {
  Build(10);
  t.Move(kCentre);
  auto wheel = [&](float steps) {
    // Wheel events go straight into the engine's queue and are handled in the next frame; negative
    // steps move down the list.
    InputEvent e{InputEvent::Type::Wheel, {}};
    e.wheel = steps;
    t->QueueInput(e);
    t.Frames(1);
  };
  wheel(-2);  // two notches towards the user: down the list
  float first = view->ScrollOffset();
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, 300.f);  // a glide, not a jump
  t.Frames(60);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 2 * view->wheelStep);
  EXPECT_FALSE(view->Moving());
  // Ten more notches ask for more than the rest of the range, so the glide has to end exactly at
  // the limit.
  wheel(-10);
  t.Frames(60);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), view->MaxOffset());
  wheel(+10);
  t.Frames(60);
  EXPECT_FLOAT_EQ(view->ScrollOffset(), 0);
}

TEST_F(Scrolling, OnlyTheItemsInSightStayActiveAmongAThousand) {
  Build(1100);
  // At offset 0 rows 0 to 3 fill the viewport. Row 4 starts exactly at its lower edge, and
  // touching the edge does not count as in sight.
  EXPECT_EQ(Active(), 4);  // 400 units of 100-unit rows
  // The viewport now spans 50050 to 50450. Row 499 ends at 50000 and is out; row 500 reaches to
  // 50100 and is in.
  view->SetScrollOffset(50'050);
  t.Frames(1);
  EXPECT_EQ(Active(), 5);  // rows 500 to 504, two of them half in sight
  EXPECT_TRUE(content->Child(500)->ActiveSelf());
  EXPECT_FALSE(content->Child(499)->ActiveSelf());
  EXPECT_FALSE(content->Child(0)->ActiveSelf());
}

}  // namespace
