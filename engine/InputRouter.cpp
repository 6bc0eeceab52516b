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
    default:
      break;
  }
}

void InputRouter::Reset() {
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  m_dragging = false;
}

void InputRouter::Forget(const GameObject* object) {
  if (m_pressedWorld == object) m_pressedWorld = nullptr;
  if (m_pressedUI == object) m_pressedUI = nullptr;
  if (m_dragUI == object) m_dragUI = nullptr;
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
  m_dragging = false;
  m_pressedUI = m_dragUI = m_pressedWorld = nullptr;
  if (GameObject* hit = RaycastUI(p)) {
    for (GameObject* o = hit; o; o = o->Parent()) {
      if (!m_pressedUI && HandlesPointer(o)) m_pressedUI = o;
      if (!m_dragUI && HandlesDrag(o)) m_dragUI = o;
    }
    if (m_pressedUI) ForEachBehaviour(m_pressedUI, [](Behaviour* b) { b->OnPointerDown(); });
    return;  // the UI covers the world under it
  }
  if (GameObject* hit = RaycastWorld(p)) {
    m_pressedWorld = hit;
    ForEachBehaviour(hit, [](Behaviour* b) { b->OnPointerDown(); });
  }
}

void InputRouter::PointerMoveTo(Vec2 p) {
  m_pointer.position = p;
  if (m_pointer.held && m_dragUI && m_engine.IsAlive(m_dragUI)) {
    if (!m_dragging && Vec2::Distance(p, m_pressPos) > kDragThreshold) {
      m_dragging = true;
      ForEachBehaviour(m_dragUI, [&](Behaviour* b) { b->OnBeginDrag(p); });
    }
    if (m_dragging) {
      Vec2 delta = p - m_lastPointer;
      ForEachBehaviour(m_dragUI, [&](Behaviour* b) { b->OnDrag(delta); });
    }
  }
  m_lastPointer = p;
}

void InputRouter::PointerUpAt(Vec2 p) {
  PointerMoveTo(p);
  m_pointer.held = false;
  if (m_pressedUI && m_engine.IsAlive(m_pressedUI)) {
    GameObject* pressed = m_pressedUI;
    ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerUp(); });
    GameObject* hit = RaycastUI(p);
    if (!m_dragging && hit && IsSelfOrDescendant(hit, pressed) && m_engine.IsAlive(pressed))
      ForEachBehaviour(pressed, [](Behaviour* b) { b->OnPointerClick(); });
  }
  if (m_dragging && m_dragUI && m_engine.IsAlive(m_dragUI))
    ForEachBehaviour(m_dragUI, [](Behaviour* b) { b->OnEndDrag(); });
  if (m_pressedWorld && m_engine.IsAlive(m_pressedWorld))
    ForEachBehaviour(m_pressedWorld, [](Behaviour* b) { b->OnPointerUp(); });
  Reset();
}

void InputRouter::Scroll(float wheel) {
  if (GameObject* hit = RaycastUI(m_pointer.position))
    for (GameObject* o = hit; o; o = o->Parent())
      if (HandlesDrag(o)) {
        ForEachBehaviour(o, [&](Behaviour* b) { b->OnScroll(wheel); });
        return;
      }
}
