/*
 * Puts the level-complete panel on the scene's canvas and turns its two buttons into a scene
 * change. Create instantiates the templates; the panel's Start then fits the moves line, reports
 * the pass and runs two tween stages, the second begun by the end callback of the first. Both
 * button handlers go through Leave, which reads the flags they set just after it. Intent::level_id
 * carries the outcome onward: continue raises it before changing scene, replay leaves it alone.
 */
#include "game/screens/GameOverPanel.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ads/AdsManager.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"
#include "platform/analytics/AnalyticsSdk.h"

ObjectRef GameOverPanel::blackOverlay;

void GameOverPanel::Create() {
  Engine& e = Engine::Current();
  GameObject* canvas = e.Find("Canvas");
  if (!canvas) {
    Log::Error("level-complete panel: the scene has no \"Canvas\"");
    return;
  }
  if (!blackOverlay) blackOverlay = e.InstantiateUnder("BlackOverlay", canvas);
  e.InstantiateUnder("GameOverPanel", canvas);
}

void GameOverPanel::FitMovesResult() {
  GameObject* line = gameObject().FindChild("MovesResult");
  auto* text = line ? line->GetBehaviour<Text>() : nullptr;
  if (!text) return;
  const float width = Engine::Current().GetRenderer().MeasureText(text->text, text->style).x;
  // Scales by allowed over measured width: size 40 measuring 625 becomes 40 * 500 / 625 = 32.
  // Rounding down errs on the narrow side.
  if (width > kTextWidth) text->style.size = std::floor(text->style.size * kTextWidth / width);
}

void GameOverPanel::Start() {
  FitMovesResult();
  Engine& e = Engine::Current();
  // Read here, level_id still names the level just passed; OnClickContinue raises it later.
  AdsManager::SendAnalyticsReport("Level Completed: " + std::to_string(Intent::level_id),
                                  " Scene: " + e.ActiveSceneName(), std::string(AnalyticsSdk::EventAdImpression));
  GameObject* self = &gameObject();
  self->SetLocalPosition(kPlace);
  // The tween only waits: every step holds the panel in its place.
  e.Tweens().Start(
      self, "Appear" + std::to_string(self->GetInstanceID()), 0, 1, kAppearSeconds, Ease::CubicInOut,
      [self](float, float) { self->SetLocalPosition(kPlace); }, [this] { DisplayStars(); });
}

void GameOverPanel::DisplayStars() {
  Engine& e = Engine::Current();
  for (int i = 0; i < 3; ++i) {
    GameObject* star = gameObject().FindChild(kStarPaths[i]);
    if (!star) continue;
    // All three tweens start together and only their lengths differ; the instance id keeps their
    // names apart.
    e.Tweens().Start(star, "AppearStar" + std::to_string(star->GetInstanceID()), 0, 1, kStarSeconds[i],
                     Ease::CubicInOut, [star](float v, float) {
                       star->SetLocalScale({v, v});
                     });
  }
}

bool GameOverPanel::Leave() {
  // Leave only tests the flags; a caller that gets true must set its own.
  if (m_continued || m_replayed) return false;
  if (blackOverlay) {
    Engine::Current().Destroy(blackOverlay);
    // Emptied so that the next Create makes a new overlay.
    blackOverlay = nullptr;
  }
  return true;
}

void GameOverPanel::OnClickContinue() {
  if (!Leave()) return;
  m_continued = true;
  Engine& e = Engine::Current();
  if (AdsManager::Instance) AdsManager::Instance->Showinterstitial();
  Intent::level_id += 1;
  // Looks up the number already raised: after level 20 of 20 it asks for 21, finds none and goes
  // to the pack selection.
  if (Intent::GetLevel())
    CameraScene::ChangeScene(e.ActiveSceneName());
  else
    CameraScene::ChangeScene(SceneName::WorldSelection);
}

void GameOverPanel::OnClickReplay() {
  if (!Leave()) return;
  m_replayed = true;
  Log::Info("level-complete panel: replay level " + std::to_string(Intent::level_id));
  CameraScene::ChangeScene(Engine::Current().ActiveSceneName());
}

void GameOverPanel::DumpFields(nlohmann::json& out) const {
  out["continued"] = m_continued;
  out["replayed"] = m_replayed;
}
