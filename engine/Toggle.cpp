/*
 * Holds the on/off state and keeps the two graphics opposite to each other; both setters go
 * through ShowGraphics.
 */
#include "engine/Toggle.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphics();
}

void Toggle::SetIsOn(bool on) {
  if (on == m_isOn) return;
  SetIsOnWithoutNotify(on);
  // Comes last, so listeners find the new state and graphics already in place.
  onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  m_isOn = on;
  ShowGraphics();
}

void Toggle::ShowGraphics() {
  if (graphic) graphic->SetActive(m_isOn);
  if (offGraphic) offGraphic->SetActive(!m_isOn);
  Engine::Current().MarkDirty();
}

void Toggle::DumpFields(nlohmann::json& out) const {
  Selectable::DumpFields(out);
  out["isOn"] = m_isOn;
}
