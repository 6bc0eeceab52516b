/*
 * Opens the pack selection when the pointer is released over the object's collider; an object
 * without a collider accepts any release.
 */
#include "game/screens/WorldSelectionButton.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "game/screens/CameraScene.h"

void WorldSelectionButton::OnPointerUp() {
  Engine& e = Engine::Current();
  auto* collider = gameObject().GetBehaviour<Collider>();
  if (collider && !collider->Contains(e.ScreenToWorld(e.Pointer().position).xy())) return;
  e.LoadScene(SceneName::WorldSelection);
}
