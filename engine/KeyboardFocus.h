#pragma once
// Playing without a pointer: Tab and Shift+Tab move a visible focus frame
// over the screen's stops, the arrows move it to the nearest stop that way
// (Up and Down to the next row, the stop nearest across; Left and Right along
// its row, never round the edge), Enter or Space presses the focused control.
// A stop is an interactable control (a Selectable), a world object pressed
// as a whole (a KeyPressable, reached by its collider) or a behaviour that
// takes keys itself (a board: its arrows move its own frame over its cells),
// wherever a press at its middle would reach it, so nothing a dialog covers
// is a stop. Stops follow the screen's reading order: rows from the top, each
// row left to right. An arrow that finds no stop that way inside a scroll
// view scrolls it to bring the next row of its items into sight.
//
// The same reach decides who hears a shortcut (Ctrl+Z): Reaches() is true
// only while nothing covers the listener's stop.
//
// Lifecycle: owned by the InputRouter, which hands it every key in the input
// phase and every pointer press. The frame shows from the first key that
// moves or uses the focus until the next pointer press; it is a UI drawable
// of its own ("FocusFrame", on a canvas above every other) made in the
// running scene when first needed, so a scene load takes it and the focus
// away with the rest. Main thread only.
#include <optional>

#include "engine/Drawable.h"
#include "engine/Handle.h"
#include "engine/Input.h"

class Engine;
class InputRouter;

// A behaviour that takes keys while it holds the focus.
class KeyTaker {
 public:
  virtual ~KeyTaker() = default;
  // Arrows, Enter and Space (with their modifiers) while focused.
  virtual void OnKey(const KeyPress& key) = 0;
  // Where its frame goes now (canvas units); none while it has nothing to show.
  virtual std::optional<RectF> FocusRect() const = 0;
};

// A world object pressed as a whole, which has no Selectable (a line of text
// with a collider, the board's valve): a stop wherever its collider's target
// is reached; Enter or Space does what a click does.
class KeyPressable {
 public:
  virtual ~KeyPressable() = default;
  virtual void PressByKey() = 0;
};

// The frame around the focused stop.
class FocusFrame : public Drawable {
 public:
  bool IsUI() const override { return true; }
  void Draw(Renderer& renderer) override;
  std::optional<RectF> DrawnRect() const override;
  void DumpFields(nlohmann::json& out) const override;

  ObjectRef focused;  // the stop
  RectF rect;         // around it, canvas units
  bool shown = false;
};

class KeyboardFocus {
 public:
  KeyboardFocus(Engine& engine, const InputRouter& router) : m_engine(engine), m_router(router) {}

  void Key(const KeyPress& key);
  void PointerPressed();
  // Keeps the frame on its stop as the stop moves (called once a frame).
  void Follow();
  GameObject* Focused() const { return m_focused; }
  // Whether `object` is a stop now: shown, interactable, nothing over it.
  bool Reaches(GameObject& object) const { return StopOf(object).has_value(); }

 private:
  struct Stop {
    GameObject* object;
    RectF rect;
    KeyTaker* taker;          // null: a control
    KeyPressable* pressable;  // a world object pressed by key; null for the others
  };
  std::vector<Stop> Stops() const;
  std::optional<Stop> StopOf(GameObject& o) const;
  void FocusOn(const Stop& stop);
  // The stop an arrow leads to from `from`, if any.
  std::optional<Stop> Toward(const Stop& from, ::Key key, const std::vector<Stop>& stops) const;
  // Scrolls the scroll view `from` lies in so that its next item `key`'s way
  // comes into sight: how far it moved the items up; none when there is none.
  std::optional<float> ScrollToward(const Stop& from, ::Key key);
  void ShowFrame(const RectF& rect);

  Engine& m_engine;
  const InputRouter& m_router;
  ObjectRef m_focused;
  Handle<FocusFrame> m_frame;
};
