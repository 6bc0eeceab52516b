/*
 * Fills the pack cards with progress and carries the chosen pack to the level selection. Start
 * finds each card's parts by paths made from the pack's key; the Go methods all end in one place.
 */
#include "game/screens/WorldSelection.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"

void WorldSelection::Start() {
  Engine& e = Engine::Current();
  for (const PackInfo& info : PackInfo::All()) {
    PackWorld pack(info);
    // A card lacking its label or bar is skipped, not an error.
    GameObject* label = e.Find(pack.Key() + "/Count");
    if (auto* text = label ? label->GetBehaviour<Text>() : nullptr)
      text->text = std::to_string(pack.bestPassed()) + "/" + std::to_string(pack.Count());
    // The card's bar shows the same share.
    if (GameObject* fill = e.Find(pack.Key() + "/Bar/Fill"))
      if (auto* image = fill->GetBehaviour<Image>())
        image->fillAmount = pack.Count() > 0 ? static_cast<float>(pack.bestPassed()) / pack.Count() : 0.f;
  }
}

void WorldSelection::Go(const PackInfo& pack) {
  // Set before the scene change, so the choice is in place when the levels open.
  Intent::world = std::make_unique<PackWorld>(pack);
  CameraScene::ChangeScene(SceneName::LevelSelection);
}

// These shortcuts need a pack under exactly this key.
void WorldSelection::GoBeginner() { Go(*PackInfo::ByKey("beginner")); }
void WorldSelection::GoMedium() { Go(*PackInfo::ByKey("medium")); }
void WorldSelection::GoHard() { Go(*PackInfo::ByKey("hard")); }
void WorldSelection::GoExtra() { Go(*PackInfo::ByKey("extra")); }
