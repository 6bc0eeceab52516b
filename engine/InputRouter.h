#pragma once
// Routes pointer, wheel and back input to the scene's objects. A press goes to
// the top-most UI raycast target (the nearest ancestor that takes presses, and
// the nearest that takes drags), else to the nearest world collider under it;
// the UI covers the world beneath. The release goes to whatever took the press
// (touch capture), wherever the pointer is then; a press moved past a few
// canvas units becomes a drag of the UI element that takes drags.
//
// Controls are reached a fingertip around them (engine/TouchTarget.h): a
// press goes first to what is drawn under it (the UI, then the world), and
// a control's touch target takes it only where no control's own picture and
// nothing covering the control lies; UI controls before world colliders.
//
// Lifecycle: owned by the Engine, which hands it each input event in the
// frame's input phase (Handle) and clears the back key at the start of every
// frame (BeginFrame). A scene load drops the press under way (Reset). An
// installed blocker (a full-screen ad) sees every event first and may take it.
// A right click goes to the world collider under it unless the UI covers it.
// Main thread only.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/KeyboardFocus.h"
#include "engine/Math.h"

class Engine;
class GameObject;
class RenderList;

class InputRouter {
 public:
  InputRouter(Engine& engine, const RenderList& drawables) : m_engine(engine), m_drawables(drawables) {}
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void BeginFrame() {
    m_backPressed = false;
    m_pointer.pressed = false;
    m_keys.clear();
  }
  void Handle(const InputEvent& e);
  void Reset();

  void SetBlocker(std::function<bool(const InputEvent&)> blocker) { m_blocker = std::move(blocker); }
  const PointerState& Pointer() const { return m_pointer; }
  bool BackPressed() const { return m_backPressed; }
  // The keys that went down since the frame began, in order.
  const std::vector<KeyPress>& KeysPressed() const { return m_keys; }

  // What of the UI a press at a canvas point reaches: the top-most raycast
  // target under it, or the control whose touch target holds it.
  GameObject* RaycastUI(Vec2 canvas) const;
  // What a press at a canvas point would reach, UI or world.
  GameObject* ReachedAt(Vec2 canvas) const;
  KeyboardFocus& Focus() { return m_focus; }
  const KeyboardFocus& Focus() const { return m_focus; }
  // Where a press reaches a control (a Selectable's pictures) or a world
  // collider, canvas units; none for anything else.
  std::optional<RectF> TargetOf(const GameObject& object) const;

 private:
  // Pictures: only what lies under the point (a control's target still
  // reaches over a UI picture that is not a control, drawn beneath it).
  // Targets: also the touch targets where nothing lies under the point.
  enum class Reach { Pictures, Targets };
  // What a press at the point goes to: the UI's object, else (in `world`) the world's.
  GameObject* Route(Vec2 canvas, GameObject*& world) const;
  GameObject* RaycastUI(Vec2 canvas, Reach reach) const;
  GameObject* RaycastWorld(Vec2 canvas, Reach reach) const;
  std::optional<RectF> ColliderTarget(const GameObject& object) const;
  void PointerDownAt(Vec2 canvas);
  void SecondaryClickAt(Vec2 canvas);
  void PointerMoveTo(Vec2 canvas);
  void PointerUpAt(Vec2 canvas);
  void Scroll(float wheel);
  // The object that took the press or drag hears of it until it is really
  // gone, even when it was marked for destruction since.
  GameObject* StillThere(const ObjectRef& ref) const;

  Engine& m_engine;
  const RenderList& m_drawables;
  std::function<bool(const InputEvent&)> m_blocker;
  PointerState m_pointer;
  bool m_backPressed = false;
  std::vector<KeyPress> m_keys;
  KeyboardFocus m_focus{m_engine, *this};
  ObjectRef m_pressedWorld;  // capture: gets the release
  ObjectRef m_pressedUI;
  ObjectRef m_dragUI;
  Vec2 m_pressPos;
  Vec2 m_lastPointer;
  bool m_dragging = false;
};
