#include "engine/Selectable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Image.h"

namespace {
// A press that moved this far became a drag (the engine's own threshold), so
// the control no longer looks held.
constexpr float kDragDistance = 12.f;

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const char* StateName(Selectable::State s) {
  switch (s) {
    case Selectable::State::Normal: return "normal";
    case Selectable::State::Highlighted: return "highlighted";
    case Selectable::State::Pressed: return "pressed";
    case Selectable::State::Disabled: return "disabled";
  }
  return "normal";
}

bool IsSelfOrDescendant(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetBehaviour<Image>();
  ApplyState(true);
}

void Selectable::SetInteractable(bool on) {
  if (m_interactable == on) return;
  m_interactable = on;
  if (!on) m_pressed = false;
  ApplyState(!started());
}

void Selectable::SetColors(const ColorBlock& colors) {
  m_colors = colors;
  ApplyState(!started());
}

bool Selectable::Hovered() const {
  if (!targetGraphic) return false;
  Engine& e = Engine::Current();
  const PointerState& p = e.Pointer();
  if (p.held || !targetGraphic->ScreenRect().Contains(p.position)) return false;
  // Only when nothing lies over the control there.
  return IsSelfOrDescendant(e.RaycastUI(p.position), &gameObject());
}

Selectable::State Selectable::CurrentState() const {
  if (!m_interactable) return State::Disabled;
  if (m_pressed) {
    const PointerState& p = Engine::Current().Pointer();
    bool dragged = Vec2::Distance(p.position, m_pressAt) > kDragDistance;
    return p.held && !dragged ? State::Pressed : State::Normal;
  }
  return Hovered() ? State::Highlighted : State::Normal;
}

Color Selectable::StateColor(State s) const {
  Color c = s == State::Disabled      ? m_colors.disabledColor
            : s == State::Pressed     ? m_colors.pressedColor
            : s == State::Highlighted ? m_colors.highlightedColor
                                      : m_colors.normalColor;
  float m = m_colors.colorMultiplier;
  return {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
}

void Selectable::ApplyState(bool instant) {
  m_shown = started() ? CurrentState() : (m_interactable ? State::Normal : State::Disabled);
  Color target = StateColor(m_shown);
  if (instant || m_colors.fadeDuration <= 0) {
    m_tint = m_fadeTo = target;
    m_fadeLeft = 0;
  } else if (!(target == m_fadeTo)) {
    m_fadeFrom = m_tint;
    m_fadeTo = target;
    m_fadeLeft = m_colors.fadeDuration;
  }
  if (targetGraphic) targetGraphic->stateTint = m_tint;
  Engine::Current().MarkDirty();
}

void Selectable::Update() {
  if (!targetGraphic) targetGraphic = gameObject().GetBehaviour<Image>();
  if (CurrentState() != m_shown) ApplyState(false);
  if (m_fadeLeft <= 0) return;
  Engine& e = Engine::Current();
  m_fadeLeft = std::max(0.f, m_fadeLeft - e.DeltaTime());
  m_tint = m_fadeLeft > 0 ? Lerp(m_fadeFrom, m_fadeTo, 1.f - m_fadeLeft / m_colors.fadeDuration) : m_fadeTo;
  if (targetGraphic) targetGraphic->stateTint = m_tint;
  e.MarkDirty();
}

void Selectable::OnPointerDown() {
  if (!m_interactable) return;
  m_pressed = true;
  m_pressAt = Engine::Current().Pointer().position;
  ApplyState(false);
}

void Selectable::OnPointerUp() {
  if (!m_pressed) return;
  m_pressed = false;
  ApplyState(false);
}

void Selectable::OnPointerClick() {
  if (m_interactable) Activate();
}

void Selectable::DumpFields(nlohmann::json& out) const {
  out["interactable"] = m_interactable;
  out["state"] = StateName(m_shown);
}
