/*
 * Each press flips `opened` and starts a tween that spins the valve from 0 to 360 degrees and
 * switches the party's water on the way.
 */
#include "game/board/Valve.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/board/Party.h"

void Valve::Start() { party = Engine::Current().FindObjectOfType<Party>(); }

void Valve::OnPointerDown() {
  if (opened)
    Close();
  else
    Open();
}

void Valve::Open() { Turn(true); }
void Valve::Close() { Turn(false); }

void Valve::Turn(bool open) {
  // Changed before the tween runs, so a press during the turn already asks for the opposite.
  opened = open;
  GameObject* self = &gameObject();
  Engine::Current().Tweens().Start(self, "RotateValve" + std::to_string(self->GetInstanceID()), 0.f, 360.f,
                                   kTurnSeconds, Ease::CubicInOut, [this, self, open](float v, float progress) {
                                     self->ResetAndRotate(v);
                                     // Steps keep coming after the halfway mark; once shouldFlow
                                     // equals `open` they return here, so one turn starts or stops
                                     // the water once.
                                     if (progress <= 0.5f || !party || party->shouldFlow == open) return;
                                     party->shouldFlow = open;
                                     if (open)
                                       party->StartFlowing();
                                     else
                                       party->StopFlowing();
                                     party->DrawWater();
                                   });
}

void Valve::DumpFields(nlohmann::json& out) const { out["opened"] = opened; }
