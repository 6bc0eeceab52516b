/*
 * Recolours the emitter whenever the clock passes nextChange, then draws the next waiting time.
 */
#include "game/board/Water.h"

#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"

void Water::Update() {
  Engine& e = Engine::Current();
  // An empty list has no index to draw.
  if (e.Time() <= nextChange || colors.empty()) return;
  if (auto* emitter = gameObject().GetBehaviour<ParticleEmitter>())
    emitter->SetStartColor(colors[static_cast<size_t>(e.Rand().Range(0, static_cast<int>(colors.size())))]);
  nextChange = e.Time() + e.Rand().Range(0.01f, 0.1f);
}
