// Playing without a pointer: Tab walks the screen's controls in reading
// order, Enter and Space press the focused one, what a dialog covers is out
// of reach, and a board-like stop takes the arrows itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/KeyboardFocus.h"
#include "engine/Toggle.h"
#include "support/TestEngine.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  TestEngine t;
  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;

  Keyboard() {
    canvas = t->CreateObject("Canvas");
    canvas->AddBehaviour<Canvas>();
  }
  Button* Make(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* o = t->CreateObject(name, parent ? parent : canvas);
    o->SetLocalPosition(at);
    o->AddBehaviour<Image>("", Vec2{120, 100});
    Button* b = o->AddBehaviour<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(const char* name) {
    InputEvent e{InputEvent::Type::Key, {}};
    e.keyPress = *ParseKeyPress(name);
    t->QueueInput(e);
    t.Frames(1);
  }
  // The focused object's name, "" when the frame is hidden or absent.
  std::string Focused() {
    const nlohmann::json dump = t->Dump();
    for (auto& o : dump["objects"])
      if (o["name"] == "FocusFrame" && o["shown"].get<bool>() && o.contains("focus")) {
        const std::string path = o["focus"];
        return path.substr(path.rfind('/') + 1);
      }
    return "";
  }
};

TEST_F(Keyboard, TabWalksTheControlsInReadingOrderAndEnterOrSpacePressesTheFocusedOne) {
  Make("right", {150, 200, 0});
  Make("left", {-150, 190, 0});  // a little higher, still the same row
  Make("below", {0, -100, 0});
  Make("off", {0, -300, 0})->SetInteractable(false);
  t.Frames(1);
  EXPECT_EQ(Focused(), "");
  Key("enter");  // nothing focused yet: nothing pressed
  EXPECT_TRUE(clicks.empty());
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Key("tab");
    order.push_back(Focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"left", "right", "below", "left"}));
  Key("shift+tab");
  EXPECT_EQ(Focused(), "below");
  Key("enter");
  Key("space");
  Key("ctrl+enter");  // a shortcut, not a press
  EXPECT_EQ(clicks, (std::vector<std::string>{"below", "below"}));
  // A pointer press hides the frame; the next Tab goes on from where it was.
  t.Press({10, 10});
  t.Frames(1);
  t.Release({10, 10});
  t.Frames(1);
  EXPECT_EQ(Focused(), "");
  Key("tab");
  EXPECT_EQ(Focused(), "left");
}

TEST_F(Keyboard, WhatADialogCoversIsOutOfReachAndAToggleFlips) {
  Make("beneath", {0, 0, 0});
  t.Frames(1);
  Key("tab");
  EXPECT_EQ(Focused(), "beneath");
  GameObject* dialog = t->CreateObject("dialog", canvas);
  dialog->AddBehaviour<Image>("", Vec2{600, 600});
  GameObject* sw = t->CreateObject("switch", dialog);
  sw->SetLocalPosition({0, -200, 0});
  sw->AddBehaviour<Image>("", Vec2{100, 100});
  Toggle* toggle = sw->AddBehaviour<Toggle>();
  t.Frames(1);
  EXPECT_EQ(Focused(), "");  // the focused control went under the dialog
  Key("tab");
  EXPECT_EQ(Focused(), "switch");
  Key("tab");
  EXPECT_EQ(Focused(), "switch");  // the only stop left
  Key("space");
  EXPECT_FALSE(toggle->isOn());
}

// A grid of cells that moves its own focus with the arrows.
struct Cells : Behaviour, KeyTaker {
  int x = 0, y = 0;
  std::vector<std::string> used;
  void OnKey(const KeyPress& k) override {
    if (k.key == Key::Right) ++x;
    if (k.key == Key::Down) ++y;
    if (k.key == Key::Space || k.key == Key::Enter) used.push_back(KeyPressName(k));
  }
  std::optional<RectF> FocusRect() const override {
    return RectF{100.f + 100.f * static_cast<float>(x), 300.f + 100.f * static_cast<float>(y), 100, 100};
  }
};

TEST_F(Keyboard, AStopThatTakesKeysGetsTheArrowsAndItsFrameFollowsItsCell) {
  Make("back", {-300, 580, 0});
  GameObject* board = t->CreateObject("board");
  Cells* cells = board->AddBehaviour<Cells>();
  // What a press on a cell reaches: the board's own collider.
  board->AddBehaviour<Collider>(Vec2{7.2f, 12.8f});
  t.Frames(1);
  Key("right");  // the first arrow only brings the focus to the board
  EXPECT_EQ(Focused(), "board");
  EXPECT_EQ(cells->x, 0);
  Key("right");
  Key("down");
  Key("shift+space");
  EXPECT_EQ(cells->x, 1);
  EXPECT_EQ(cells->y, 1);
  EXPECT_EQ(cells->used, (std::vector<std::string>{"shift+space"}));
  const nlohmann::json dump = t->Dump();
  for (auto& o : dump["objects"])
    if (o["name"] == "FocusFrame") {
      const auto& r = o["rect"];
      EXPECT_LT(r[0].get<float>(), 200);
      EXPECT_GT(r[0].get<float>() + r[2].get<float>(), 300);
      EXPECT_LT(r[1].get<float>(), 400);
    }
  Key("tab");
  EXPECT_EQ(Focused(), "back");
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
