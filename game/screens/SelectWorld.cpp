/*
 * Shows a pack's progress on its world text, then on a release or key press makes that pack the
 * current intent and loads the level selection.
 */
#include "game/screens/SelectWorld.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"

int SelectWorld::ProgressPercent(World& pack) {
  const int count = pack.Count();
  if (count <= 0) return 0;
  // Multiplying before dividing keeps the fraction: 7 of 60 gives 700 / 60 = 11.
  return static_cast<int32_t>(pack.bestPassed() * 100) / count;
}

void SelectWorld::Start() {
  auto w = World::getFromEnum(world);
  int p = ProgressPercent(*w);
  if (auto* text = gameObject().GetBehaviour<Text>()) text->text = text->text + " - " + std::to_string(p) + "%";
}

void SelectWorld::OnPointerUp() {
  Engine& e = Engine::Current();
  auto* collider = gameObject().GetBehaviour<Collider>();
  if (collider && !collider->Contains(e.ScreenToWorld(e.Pointer().position).xy())) return;
  Choose();
}

void SelectWorld::Choose() {
  // Set before the load, since the level selection's builder reads its title and progress from it.
  Intent::world = World::getFromEnum(world);
  Engine::Current().LoadScene(SceneName::LevelSelection);
}
