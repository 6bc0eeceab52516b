/*
 * Turns each input event into behaviour callbacks by first finding the object under the point,
 * then calling it. A press runs Route once and stores the receivers in the capture fields; later
 * moves and the release work from those fields instead of searching for a new receiver. The
 * release searches again only to decide whether it counts as a click. Captures are kept as ids and
 * looked up before use, since a callback may destroy objects or reset the router.
 */
#include "engine/InputRouter.h"

#include <cmath>

#include "engine/Collider.h"
#include "engine/Drawable.h"
#include "engine/Engine.h"
#include "engine/RenderList.h"
#include "engine/Selectable.h"
#include "engine/TouchTarget.h"

namespace {
// The distance must exceed this, so a move of exactly 12 units still leaves a click possible.
constexpr float kDragThreshold = 12.f;  // canvas units before a press becomes a drag

bool HandlesPointer(GameObject* o) {
  for (auto& b : o->Behaviours())
    if (b->HandlesPointer()) return true;
  return false;
}
bool HandlesDrag(GameObject* o) {
  for (auto& b : o->Behaviours())
    if (b->HandlesDrag()) return true;
  return false;
}
bool IsSelfOrDescendant(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

// The blocker comes before any state changes: an event it takes leaves the pointer, the keys and
// the captures as they were.
void InputRouter::Handle(const InputEvent& e) {
  if (m_blocker && m_blocker(e)) return;
  switch (e.type) {
    case InputEvent::Type::PointerDown: PointerDownAt(e.pos); break;
    case InputEvent::Type::PointerMove: PointerMoveTo(e.pos); break;
    case InputEvent::Type::PointerUp: PointerUpAt(e.pos); break;
    case InputEvent::Type::Wheel: Scroll(e.wheel); break;
    case InputEvent::Type::Back: m_backPressed = true; break;
    case InputEvent::Type::Key:
      // Recorded even if the focus acts on it, so readers of KeysPressed also see Tab, arrows and
      // Enter.
      m_keys.push_back(e.keyPress);
      m_focus.Key(e.keyPress);
      break;
    case InputEvent::Type::SecondaryClick: SecondaryClickAt(e.pos); break;
    default: break;
  }
}

// Drops the captures but leaves m_pointer.held alone: after a reset in mid-press, moves drag
// nothing and the release reaches no object.
void InputRouter::Reset() {
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  m_dragging = false;
}

// Looks the id up directly because the handle itself reads as null as soon as its object is marked
// for destruction, which would lose the release.
GameObject* InputRouter::StillThere(const ObjectRef& ref) const {
  return ref.Id() ? m_engine.ObjectById(ref.Id()) : nullptr;
}

GameObject* InputRouter::RaycastUI(Vec2 p) const { return RaycastUI(p, Reach::Targets); }

GameObject* InputRouter::RaycastUI(Vec2 p, Reach reach) const {
  const auto items = m_drawables.UIInDrawOrder();
  // The clip is tested against the point, so neither a control's picture nor its touch target can
  // be pressed outside its clip.
  auto inSight = [&](const auto& it) { return it->drawable->RaycastTarget() && (!it->clip || it->clip->Contains(p)); };
  auto isControl = [](const Drawable* d) { return d->gameObject().GetBehaviour<Selectable>() != nullptr; };
  // A control drawn above `end` (top-most first) whose touch target holds the point.
  auto targetAbove = [&](auto end) -> GameObject* {
    // Stops before `end`, so a control drawn beneath that picture is never reached through it.
    for (auto it = items.rbegin(); it != end; ++it)
      if (inSight(it) && isControl(it->drawable) && TouchTarget(it->drawable->ScreenRect()).Contains(p))
        return &it->drawable->gameObject();
    return nullptr;
  };
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!inSight(it) || !it->drawable->ScreenRect().Contains(p)) continue;
    // The top-most picture under the point: a control's keeps its presses;
    // a control's target above any other picture reaches over it.
    if (isControl(it->drawable)) return &it->drawable->gameObject();
    GameObject* reached = targetAbove(it);
    return reached ? reached : &it->drawable->gameObject();
  }
  // With Pictures this stays null, which lets Route try the world's colliders before any touch
  // target over empty space.
  return reach == Reach::Targets ? targetAbove(items.rend()) : nullptr;
}

// At most one of the result and `world` is set. A collider right under the point therefore wins
// over a button whose touch target merely extends there.
GameObject* InputRouter::Route(Vec2 p, GameObject*& world) const {
  // What is drawn under the press first, the UI over the world; then the
  // touch targets around small controls, again the UI's first.
  world = nullptr;
  GameObject* ui = RaycastUI(p, Reach::Pictures);
  if (!ui) world = RaycastWorld(p, Reach::Pictures);
  if (!ui && !world) ui = RaycastUI(p, Reach::Targets);
  if (!ui && !world) world = RaycastWorld(p, Reach::Targets);
  return ui;
}

GameObject* InputRouter::ReachedAt(Vec2 p) const {
  GameObject* world = nullptr;
  GameObject* ui = Route(p, world);
  return ui ? ui : world;
}

std::optional<RectF> InputRouter::ColliderTarget(const GameObject& o) const {
  auto* c = o.GetBehaviour<Collider>();
  if (!c) return std::nullopt;
  const Vec2 s = o.WorldScale();
  // A circle scales by x alone, and fabs keeps mirrored objects' sizes positive. With radius 0.5,
  // x scale -2 and 100 canvas units per world unit, half is 1 and the box passed to TouchTarget is
  // 200 by 200.
  const Vec2 half = c->shape == Collider::Shape::Circle
                        ? Vec2{c->radius * std::fabs(s.x), c->radius * std::fabs(s.x)}
                        : Vec2{c->size.x * std::fabs(s.x) / 2, c->size.y * std::fabs(s.y) / 2};
  const float k = m_engine.CanvasPerUnit();
  const Vec2 centre = m_engine.WorldToScreen(o.Position());
  return TouchTarget({centre.x - half.x * k, centre.y - half.y * k, 2 * half.x * k, 2 * half.y * k});
}

std::optional<RectF> InputRouter::TargetOf(const GameObject& o) const {
  if (o.GetBehaviour<Selectable>()) {
    std::optional<RectF> drawn;
    // A control may have several pictures, so their rectangles are joined; one with no UI raycast
    // target falls back to its collider.
    for (const Drawable* d : m_drawables.DrawablesOf(o))
      if (d->IsUI() && d->RaycastTarget()) drawn = drawn ? drawn->Union(d->ScreenRect()) : d->ScreenRect();
    if (drawn) return TouchTarget(*drawn);
  }
  return ColliderTarget(o);
}

GameObject* InputRouter::RaycastWorld(Vec2 canvas, Reach reach) const {
  Vec2 w = m_engine.ScreenToWorld(canvas).xy();
  GameObject* best = nullptr;
  for (auto& o : m_engine.Objects()) {
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    auto* c = o->GetBehaviour<Collider>();
    if (!c) continue;
    // Pictures compares in world units, Targets in canvas units. The dereference relies on the
    // collider check above, without which ColliderTarget returns none.
    const bool reached = reach == Reach::Pictures ? c->Contains(w) : ColliderTarget(*o)->Contains(canvas);
    if (!reached) continue;
    // Smaller z is nearer; at equal z the later object in the engine's list wins.
    if (!best || o->Position().z <= best->Position().z) best = o.get();
  }
  return best;
}

void InputRouter::PointerDownAt(Vec2 p) {
  m_pointer.held = m_pointer.pressed = true;
  m_pointer.position = m_pressPos = m_lastPointer = p;
  Reset();
  m_focus.PointerPressed();
  GameObject* world = nullptr;
  GameObject* ui = Route(p, world);
  if (GameObject* hit = ui) {
    GameObject* pressed = nullptr;
    GameObject* dragged = nullptr;
    // The two may be different objects: pressing a button inside a scrolling list can capture the
    // button for the press and the list for the drag. Both are stored before OnPointerDown runs,
    // so a Reset made by that callback still clears them.
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (!pressed && HandlesPointer(o)) pressed = o;
      if (!dragged && HandlesDrag(o)) dragged = o;
    }
    m_pressedUI = pressed;
    m_dragUI = dragged;
    if (pressed) ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerDown(); });
    return;  // the UI covers the world under it
  }
  if (GameObject* hit = world) {
    m_pressedWorld = hit;
    ForEachBehaviour(hit, [](Behaviour* b) { b->OnPointerDown(); });
  }
}

void InputRouter::PointerMoveTo(Vec2 p) {
  m_pointer.position = p;
  GameObject* dragged = m_pointer.held ? StillThere(m_dragUI) : nullptr;
  if (dragged) {
    // Measured from the press, while deltas run from the previous move. Pressed at x 100, moved to
    // 108 and then 115, the drag begins at 115 with a first delta of 7, not 15.
    if (!m_dragging && Vec2::Distance(p, m_pressPos) > kDragThreshold) {
      m_dragging = true;
      ForEachBehaviour(dragged, [&](Behaviour* b) { b->OnBeginDrag(p); });
    }
    if (m_dragging) {
      Vec2 delta = p - m_lastPointer;
      ForEachBehaviour(dragged, [&](Behaviour* b) { b->OnDrag(delta); });
    }
  }
  m_lastPointer = p;
}

void InputRouter::PointerUpAt(Vec2 p) {
  // Runs while `held` is still true, so a release far from the last move can itself start the drag
  // and thereby rule out the click.
  PointerMoveTo(p);
  m_pointer.held = false;
  if (GameObject* pressed = StillThere(m_pressedUI)) {
    ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerUp(); });
    GameObject* hit = RaycastUI(p);
    // Looked up again because OnPointerUp may have removed the object or reset the router. A
    // release on a child of the pressed object, or within its touch target, still clicks.
    if (!m_dragging && hit && IsSelfOrDescendant(hit, pressed) && StillThere(m_pressedUI))
      ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerClick(); });
  }
  if (GameObject* dragged = m_dragging ? StillThere(m_dragUI) : nullptr)
    ForEachBehaviour(dragged, [](Behaviour* b) { b->OnEndDrag(); });
  if (GameObject* pressed = StillThere(m_pressedWorld))
    ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerUp(); });
  Reset();
}

void InputRouter::SecondaryClickAt(Vec2 p) {
  m_pointer.position = p;
  GameObject* world = nullptr;
  // Route must run first, as it fills `world` for the second test.
  if (Route(p, world) || !world) return;  // the UI covers the world under it
  ForEachBehaviour(world, [](Behaviour* b) { b->OnSecondaryClick(); });
}

// A wheel event's own position is not used; the last pointer position decides. Only the nearest
// ancestor that takes drags scrolls, so an outer view stays still around an inner one.
void InputRouter::Scroll(float wheel) {
  if (GameObject* hit = RaycastUI(m_pointer.position))
    for (GameObject* o = hit; o; o = o->Parent())
      if (HandlesDrag(o)) {
        ForEachBehaviour(o, [&](Behaviour* b) { b->OnScroll(wheel); });
        return;
      }
}
