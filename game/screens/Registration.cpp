#include "game/screens/Registration.h"

#include "engine/Registry.h"
#include "game/board/BoardTemplates.h"
#include "game/board/Party.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/GameScene.h"
#include "game/screens/RatePrompt.h"
#include "game/screens/ScreenScenes.h"
#include "game/screens/ScreenTemplates.h"
#include "platform/AppIdentity.h"

void RegisterScreens(SceneRegistry& scenes) {
  scenes.Add("Game", GameScene::Build);
  ScreenScenes::Register(scenes);
  // One second after a pass: the level-complete panel, then the rate prompt over it.
  Party::showPanel = [](const std::string& rateusSprite) {
    GameOverPanel::Create();
    RatePrompt::Show(rateusSprite);
  };
  RatePrompt::packageId = AppIdentity::kPackageId;
}

void RegisterTemplates(TemplateRegistry& templates) {
  BoardTemplates::Register(templates);
  ScreenTemplates::Register(templates);
}
