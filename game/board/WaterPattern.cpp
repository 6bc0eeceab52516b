#include "game/board/WaterPattern.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"

bool WaterPattern::Enabled() { return Prefs::Current().GetInt(kKey, 0) == 1; }

void WaterPattern::SetEnabled(bool on) {
  Prefs::Current().SetInt(kKey, on ? 1 : 0);
  for (WaterPattern* p : Engine::Current().FindObjectsOfType<WaterPattern>()) p->Refresh();
}

void WaterPattern::Show(bool reversed) {
  m_reversed = reversed;
  Refresh();
}

void WaterPattern::Refresh() {
  auto* sprite = gameObject().GetBehaviour<SpriteRenderer>();
  if (!sprite) return;
  int phase = -1;
  if (Enabled()) {
    const auto step = static_cast<long long>(std::floor(Engine::Current().Time() * kPhasesPerSecond));
    const int k = static_cast<int>(step % kPhases);
    // Running backwards, the same phase seen from the far end is half a
    // stripe later (the stripes are half the period wide), so they still
    // meet the next tile's.
    phase = m_reversed ? (kPhases + kPhases / 2 - k) % kPhases : k;
  }
  if (phase == m_phase) return;
  m_phase = phase;
  sprite->SetSprite(phase < 0 ? std::string() : stripes + "_" + std::to_string(phase));
  Engine::Current().MarkDirty();
}

void WaterPattern::DumpFields(nlohmann::json& out) const {
  out["phase"] = m_phase;
  out["reversed"] = m_reversed;
}
