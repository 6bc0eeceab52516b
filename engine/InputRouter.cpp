#include "engine/InputRouter.h"

#include "engine/Collider.h"
#include "engine/Drawable.h"
#include "engine/Engine.h"
#include "engine/RenderList.h"

namespace {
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

void InputRouter::Handle(const InputEvent& e) {
  if (m_blocker && m_blocker(e)) return;
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      PointerDownAt(e.pos);
      break;
    case InputEvent::Type::PointerMove:
      PointerMoveTo(e.pos);
      break;
    case InputEvent::Type::PointerUp:
      PointerUpAt(e.pos);
      break;
    case InputEvent::Type::Wheel:
      Scroll(e.wheel);
      break;
    case InputEvent::Type::Back:
      m_backPressed = true;
      break;
    case InputEvent::Type::SecondaryClick:
      SecondaryClickAt(e.pos);
      break;
    case InputEvent::Type::Undo:
      m_undoPressed = true;
      break;
    default:
      break;
  }
}

void InputRouter::Reset() {
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  m_dragging = false;
}

GameObject* InputRouter::StillThere(const ObjectRef& ref) const {
  return ref.Id() ? m_engine.ObjectById(ref.Id()) : nullptr;
}

GameObject* InputRouter::RaycastUI(Vec2 p) const {
  auto items = m_drawables.UIInDrawOrder();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Drawable* d = it->drawable;
    if (!d->RaycastTarget()) continue;
    if (it->clip && !it->clip->Contains(p)) continue;
    if (d->ScreenRect().Contains(p)) return &d->gameObject();
  }
  return nullptr;
}

GameObject* InputRouter::RaycastWorld(Vec2 canvas) const {
  Vec2 w = m_engine.ScreenToWorld(canvas).xy();
  GameObject* best = nullptr;
  for (auto& o : m_engine.Objects()) {
    if (o->DestroyPending() || !o->ActiveInHierarchy()) continue;
    auto* c = o->GetBehaviour<Collider>();
    if (!c || !c->Contains(w)) continue;
    if (!best || o->Position().z <= best->Position().z) best = o.get();
  }
  return best;
}

void InputRouter::PointerDownAt(Vec2 p) {
  m_pointer.held = true;
  m_pointer.position = m_pressPos = m_lastPointer = p;
  Reset();
  if (GameObject* hit = RaycastUI(p)) {
    GameObject* pressed = nullptr;
    GameObject* dragged = nullptr;
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (!pressed && HandlesPointer(o)) pressed = o;
      if (!dragged && HandlesDrag(o)) dragged = o;
    }
    m_pressedUI = pressed;
    m_dragUI = dragged;
    if (pressed) ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerDown(); });
    return;  // the UI covers the world under it
  }
  if (GameObject* hit = RaycastWorld(p)) {
    m_pressedWorld = hit;
    ForEachBehaviour(hit, [](Behaviour* b) { b->OnPointerDown(); });
  }
}

void InputRouter::PointerMoveTo(Vec2 p) {
  m_pointer.position = p;
  GameObject* dragged = m_pointer.held ? StillThere(m_dragUI) : nullptr;
  if (dragged) {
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
  PointerMoveTo(p);
  m_pointer.held = false;
  if (GameObject* pressed = StillThere(m_pressedUI)) {
    ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerUp(); });
    GameObject* hit = RaycastUI(p);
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
  if (RaycastUI(p)) return;
  if (GameObject* hit = RaycastWorld(p)) ForEachBehaviour(hit, [](Behaviour* b) { b->OnSecondaryClick(); });
}

void InputRouter::Scroll(float wheel) {
  if (GameObject* hit = RaycastUI(m_pointer.position))
    for (GameObject* o = hit; o; o = o->Parent())
      if (HandlesDrag(o)) {
        ForEachBehaviour(o, [&](Behaviour* b) { b->OnScroll(wheel); });
        return;
      }
}
