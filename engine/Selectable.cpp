/*
 * Works out which of four states a control is in and shows it as tint, lightening and scale,
 * fading between looks. Pointer events and setters change the flags, CurrentState derives the
 * state from them and the live pointer, and ApplyState picks the target look. Update polls for
 * state changes that bring no event, such as hovering, and advances the fade. Show writes a look
 * to the graphic and the object and records it, so an interrupted fade goes on from what is
 * visible.
 */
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

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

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
  // Before the start the new look is set at once; afterwards it fades in.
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
    // Measured afresh from the press point each time, so moving back within 12 makes the control
    // look pressed again. From (100, 100), a pointer at (108, 106) is 10 away and still pressed;
    // at (112, 109) it is 15 away and normal.
    bool dragged = Vec2::Distance(p.position, m_pressAt) > kDragDistance;
    return p.held && !dragged ? State::Pressed : State::Normal;
  }
  return Hovered() ? State::Highlighted : State::Normal;
}

Selectable::Look Selectable::StateLook(State s) const {
  Look look;
  Color c = m_colors.normalColor;
  switch (s) {
    case State::Disabled: c = m_colors.disabledColor; break;
    case State::Pressed:
      c = m_colors.pressedColor;
      look.scale = m_colors.pressedScale;
      break;
    case State::Highlighted:
      c = m_colors.highlightedColor;
      look.lighten = m_colors.highlightedLighten;
      look.scale = m_colors.highlightedScale;
      break;
    case State::Normal: break;
  }
  float m = m_colors.colorMultiplier;
  // A multiplier above 1 brightens only up to full: 0.8 * 1.5 gives 1, not 1.2. Alpha is scaled as
  // well.
  look.tint = {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
  return look;
}

void Selectable::Show(const Look& look) {
  m_look = look;
  if (targetGraphic) {
    targetGraphic->stateTint = look.tint;
    targetGraphic->stateLighten = look.lighten;
  }
  // The state's factor on top of the scale the object has at rest, which
  // comes back exactly when the state ends.
  GameObject& o = gameObject();
  // Read again only while no factor is applied, so scale changes made elsewhere at rest are kept.
  // With a rest scale of 2 and a factor of 0.9 the object has 1.8; reading that back as the rest
  // scale would shrink it further with every step of a fade.
  if (m_appliedScale == 1) m_restScale = o.LocalScale();
  if (look.scale != m_appliedScale) {
    o.SetLocalScale(look.scale == 1 ? m_restScale : m_restScale * look.scale);
    m_appliedScale = look.scale;
  }
}

void Selectable::ApplyState(bool instant) {
  m_shown = started() ? CurrentState() : (m_interactable ? State::Normal : State::Disabled);
  Look target = StateLook(m_shown);
  if (instant || m_colors.fadeDuration <= 0) {
    m_look = m_fadeTo = target;
    // A fade restarts only for a new target; a call with the same target leaves the running one
    // its remaining time.
    m_fadeLeft = 0;
  } else if (!(target == m_fadeTo)) {
    m_fadeFrom = m_look;
    m_fadeTo = target;
    m_fadeLeft = m_colors.fadeDuration;
  }
  Show(m_look);
  Engine::Current().MarkDirty();
}

void Selectable::Update() {
  if (!targetGraphic) targetGraphic = gameObject().GetBehaviour<Image>();
  // Has to come before the early return below, since a settled control still needs to notice the
  // pointer arriving or leaving.
  if (CurrentState() != m_shown) ApplyState(false);
  if (m_fadeLeft <= 0) return;
  Engine& e = Engine::Current();
  m_fadeLeft = std::max(0.f, m_fadeLeft - e.DeltaTime());
  if (m_fadeLeft > 0) {
    // A fade is only started with a duration above 0. With 0.075 s left of 0.1 s, t is 0.25.
    float t = 1.f - m_fadeLeft / m_colors.fadeDuration;
    Show({Lerp(m_fadeFrom.tint, m_fadeTo.tint, t), Lerp(m_fadeFrom.lighten, m_fadeTo.lighten, t),
          Lerp(m_fadeFrom.scale, m_fadeTo.scale, t)});
  } else {
    Show(m_fadeTo);
  }
  e.MarkDirty();
}

void Selectable::OnPointerDown() {
  if (!m_interactable) return;
  m_pressed = true;
  m_pressAt = Engine::Current().Pointer().position;
  ApplyState(false);
}

void Selectable::OnPointerUp() {
  // Nothing to undo when the press was ignored, or when SetInteractable(false) cleared it while
  // the pointer was down.
  if (!m_pressed) return;
  m_pressed = false;
  ApplyState(false);
}

void Selectable::OnPointerClick() {
  // Tested at the click, so a control disabled after the press does not activate.
  if (m_interactable) Activate();
}

void Selectable::DumpFields(nlohmann::json& out) const {
  out["interactable"] = m_interactable;
  // The state last applied, which can lag behind CurrentState() until the next Update.
  out["state"] = StateName(m_shown);
}
