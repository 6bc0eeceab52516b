/*
 * Fills the level grid from the chosen pack's progress and opens the level that is pressed. Start
 * makes one button per level, derives locked, passed or open from the pack's best passed level,
 * and scrolls once all buttons exist. Each button holds an OpenLevelAction with its own number,
 * which leads to the static OpenLevel; from there the choice travels to the game scene through
 * Intent::level_id.
 */
#include "game/screens/LevelBtnLoader.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/ads/AdsManager.h"
#include "game/board/BoardTools.h"
#include "game/levels/Intent.h"
#include "game/screens/CameraScene.h"
#include "game/screens/ScreensConfig.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace {
constexpr float kLockedNumberAlpha = 0.7f;

// The action record of one button.
struct OpenLevelAction {
  int32_t lvl;
  void operator()() const { LevelBtnLoader::OpenLevel(lvl); }
};

// Puts the row of level `lvl` in the upper part of the view.
void ScrollTo(GameObject* content, int lvl) {
  // Two parents up from "Content", past "Viewport", is the object with the ScrollView.
  GameObject* view = content->Parent() ? content->Parent()->Parent() : nullptr;
  auto* scroll = view ? view->GetBehaviour<ScrollView>() : nullptr;
  auto* grid = content->GetBehaviour<GridLayout>();
  if (!scroll || !grid) return;
  // The buttons have only just been added, so the grid is laid out before a cell's position is
  // read.
  grid->ArrangeIfChanged();
  // Levels count from 1 and cells from 0. Cell y falls going down, so negating it gives the
  // distance from the top.
  float y = -grid->CellPosition(lvl - 1).y;
  // Leaves the row a third of the view down: y = 900 in a view 600 high scrolls to 700, putting
  // the row 200 below the top edge.
  scroll->SetScrollOffset(y - scroll->viewportSize.y / 3);
}
}  // namespace

void LevelBtnLoader::Start() {
  Engine& e = Engine::Current();
  GameObject* content = gameObject().FindChild(kContentPath);
  if (!content || !Intent::world) {
    Log::Error("level selection: no grid content at \"" + std::string(kContentPath) + "\" or no pack chosen");
    return;
  }
  World& pack = *Intent::world;
  const int count = pack.Count();
  const int best = pack.bestPassed();
  const ScreensConfig& palette = ScreensConfig::Current();
  for (int i = 1; i <= count; ++i) {
    OpenLevelAction action{i};
    GameObject* o = e.InstantiateUnder("LevelButton", content);
    // With best = 4, levels 1 to 4 are passed, 5 is open (neither flag set) and 6 onward are
    // locked.
    const bool locked = best + 1 < action.lvl, passed = best >= action.lvl;
    if (GameObject* label = o->FindChild("Text"))
      if (auto* text = label->GetBehaviour<Text>()) {
        text->text = std::to_string(i);
        // Light type on the deep passed and locked tiles, dark on the open one;
        // a locked level's number a little faded, as the level is.
        text->style.color = locked || passed ? palette.text : palette.panelText;
        if (locked) text->style.color.a = kLockedNumberAlpha;
      }
    auto* button = o->GetBehaviour<Button>();
    auto* image = o->GetBehaviour<Image>();
    // A template without a button or image keeps its number but gets no action, colour or marks.
    if (!button || !image) continue;
    button->onClick.AddListener(action);
    image->color = locked ? palette.levelLocked : passed ? palette.levelPassed : palette.levelOpen;
    if (locked) button->SetInteractable(false);
    if (GameObject* lock = o->Child(1)) lock->SetActive(locked);
    if (GameObject* check = o->Child(2)) check->SetActive(passed);
    if (GameObject* badge = o->FindChild("PerfectBadge"))
      badge->SetActive(Prefs::Current().GetInt(BoardTools::PerfectKey(pack.Key(), i)) == 1);
  }
  // With the whole pack passed, best + 1 lies one beyond the last level, so it is capped at count;
  // an empty pack has no row to scroll to.
  if (count > 0) ScrollTo(content, std::min(best + 1, count));
}

void LevelBtnLoader::OpenLevel(int lvl) {
  Engine& e = Engine::Current();
  Log::Info("level selection: level before " + std::to_string(Intent::level_id));
  if (lvl % 2 == 0 && AdsManager::Instance) AdsManager::Instance->Showinterstitial();
  Intent::level_id = lvl;
  // Sent before the scene change, so the scene named is the one where the press was made.
  AdsManager::SendAnalyticsReport("Level Opened: " + std::to_string(lvl), " Scene: " + e.ActiveSceneName(),
                                  std::string(AnalyticsSdk::EventAdImpression));
  CameraScene::ChangeScene(SceneName::Game);
}
