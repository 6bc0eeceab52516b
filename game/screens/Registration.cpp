#include "game/screens/Registration.h"

#include "engine/Registry.h"
#include "game/board/BoardTemplates.h"
#include "engine/Log.h"
#include "game/ads/AdsManager.h"
#include "game/board/BoardTools.h"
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
  // A hint is what a rewarded ad grants; with none loaded it is given anyway,
  // so the ad network never stands in a player's way.
  BoardTools::payForHint = [](std::function<void()> grant) {
    if (AdsManager::Instance && AdsManager::Instance->ShowRewardAD(AdsManager::kRewardHint, grant)) {
      Log::Info("hint: a rewarded ad pays for it");
      return;
    }
    Log::Info("hint: no rewarded ad loaded, given anyway");
    grant();
  };
}

void RegisterTemplates(TemplateRegistry& templates) {
  BoardTemplates::Register(templates);
  ScreenTemplates::Register(templates);
}
