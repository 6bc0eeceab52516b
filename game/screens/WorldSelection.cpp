#include "game/screens/WorldSelection.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"

namespace {
void Choose(std::unique_ptr<World> pack) {
  Intent::world = std::move(pack);
  CameraScene::ChangeScene(SceneName::LevelSelection);
}
}  // namespace

void WorldSelection::Start() {
  std::unique_ptr<World> packs[] = {std::make_unique<WorldBeginner>(), std::make_unique<WorldMedium>(),
                                    std::make_unique<WorldHard>(), std::make_unique<WorldExtra>()};
  for (auto& pack : packs) {
    Engine& e = Engine::Current();
    GameObject* label = e.Find(pack->Key() + "/Count");
    if (auto* text = label ? label->GetBehaviour<Text>() : nullptr)
      text->text = std::to_string(pack->bestPassed()) + "/" + std::to_string(pack->Count());
    // The card's bar shows the same share.
    if (GameObject* fill = e.Find(pack->Key() + "/Bar/Fill"))
      if (auto* image = fill->GetBehaviour<Image>())
        image->fillAmount = pack->Count() > 0 ? static_cast<float>(pack->bestPassed()) / pack->Count() : 0.f;
  }
}

void WorldSelection::GoBeginner() { Choose(std::make_unique<WorldBeginner>()); }
void WorldSelection::GoMedium() { Choose(std::make_unique<WorldMedium>()); }
void WorldSelection::GoHard() { Choose(std::make_unique<WorldHard>()); }
void WorldSelection::GoExtra() { Choose(std::make_unique<WorldExtra>()); }
