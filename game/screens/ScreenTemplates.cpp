#include "game/screens/ScreenTemplates.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Registry.h"
#include "engine/Text.h"
#include "engine/WrappedText.h"
#include "game/ads/AdsManager.h"
#include "game/board/BoardTools.h"
#include "game/levels/Intent.h"
#include "game/screens/Dialog.h"
#include "game/screens/GameOverPanel.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/TweenComer.h"

using namespace ScreenKit;

namespace {
constexpr float kLevelCell = 112;
constexpr Vec2 kPanelSize{600, 720};
constexpr float kPanelHeaderY = 275;  // the panel art's header band, from its centre

GameObject* FullScreenDim(GameObject* parent, const char* name) {
  GameObject* o = Group(parent, name);
  o->AddBehaviour<Image>("", Vec2{Engine::kCanvasWidth, Engine::kCanvasHeight}, Palette().overlay);
  return o;  // a raycast target: what lies under it takes no presses
}

GameObject* BuildLevelButton(GameObject* parent) {
  const ScreensConfig& c = Palette();
  GameObject* o = Group(parent, "LevelButton");
  // The level's progress is the picture's own colour (LevelBtnLoader); the
  // pointer's hover and press come on top, as on every button.
  o->AddBehaviour<Image>("level_button", Vec2{kLevelCell, kLevelCell}, c.levelOpen);
  auto* button = o->AddBehaviour<Button>();
  ColorBlock colors = ButtonColors();
  colors.disabledColor = {1, 1, 1, 1};  // a locked level wears just its own colour
  button->SetColors(colors);
  Label(o, "Text", "", 42, c.panelText, true, {0, 2});
  // Child 1, shown on locked levels: a lock badge at the corner; child 2, on
  // passed levels: a check badge in the same place. Open levels wear none, so
  // the three read apart without their colours.
  const Vec2 corner{kLevelCell / 2 - 16, -kLevelCell / 2 + 16};
  Picture(o, "Lock", "lock_badge", {50, 50}, corner)->SetActive(false);
  Picture(o, "Check", "check_badge", {50, 50}, corner)->SetActive(false);
  // After them (children stay where the grid finds them): a star at the other
  // corner on a level once passed with no hint in the fewest moves.
  Picture(o, "PerfectBadge", "perfect_badge", {50, 50}, {-corner.x, corner.y})->SetActive(false);
  return o;
}

GameObject* BuildBlackOverlay(GameObject* parent) { return FullScreenDim(parent, "BlackOverlay"); }

GameObject* BuildGameOverPanel(GameObject* parent) {
  const ScreensConfig& c = Palette();
  GameObject* o = Group(parent, "GameOverPanel", {GameOverPanel::kPlace.x, GameOverPanel::kPlace.y});
  o->AddBehaviour<Image>("panel", kPanelSize);
  o->AddBehaviour<TweenDownComer>();
  Label(o, "Title", "Level " + std::to_string(Intent::level_id), 48, c.text, true, {0, kPanelHeaderY});
  // A pass with no hint in the fewest moves possible is praised as such.
  const bool perfect = BoardTools::Current() && BoardTools::Current()->Perfect();
  Label(o, "Subtitle", perfect ? "Perfect!" : "Well done!", 40, c.panelText, true, {0, 150});
  const struct {
    const char* name;
    Vec2 pos;
    float size;
  } stars[] = {{"Star", {-165, -5}, 140}, {"Star (1)", {0, 25}, 170}, {"Star (2)", {165, -5}, 140}};
  for (auto& s : stars) {
    GameObject* socket = Picture(o, s.name, "star_empty", {s.size, s.size}, s.pos);
    GameObject* star = Picture(socket, "Image", "star", {s.size, s.size}, {0, 0});
    star->SetLocalScale({0, 0});
  }
  // The moves the level took against the fewest it could have (the stars stay three).
  if (const BoardTools* tools = BoardTools::Current())
    Label(o, "MovesResult", tools->Summary(), 30, c.panelText, true, {0, -114});
  // One row, centred: replay, round with the bar's restart glyph, at the left of continue.
  Button* replay = RoundButton(o, "ReplayButton", "icon_restart", c.toggle, {-188, -205}, 100);
  replay->onClick.AddListener([o] {
    if (auto* panel = o->GetBehaviour<GameOverPanel>()) panel->OnClickReplay();
  });
  Button* next = PillButton(o, "ContinueButton", "Continue", "icon_next", c.continueTint, {58, -205}, {360, 100});
  next->onClick.AddListener([o] {
    if (auto* panel = o->GetBehaviour<GameOverPanel>()) panel->OnClickContinue();
  });
  o->AddBehaviour<GameOverPanel>();
  return o;
}

GameObject* BuildYesNoDialog(GameObject* parent) {
  const ScreensConfig& c = Palette();
  GameObject* o = Group(parent, "YesNoDialog");
  o->AddBehaviour<TweenDownComer>();
  o->AddBehaviour<Dialog>();
  FullScreenDim(o, "Backdrop");
  const Vec2 size{560, 700};
  Picture(o, "Frame", "panel", size, {0, 0});
  const float headerY = size.y / 2 - 85 * size.y / kPanelSize.y;
  Label(o, "Title", "", 44, c.text, true, {0, headerY});
  Picture(o, "header", "rate_header", {320, 160}, {0, 118});
  GameObject* text = Group(o, "Text", {0, -22});
  text->AddBehaviour<WrappedText>("", 32, c.panelText, 440, true);
  PillButton(o, "Yes", "Rate", "icon_star", c.continueTint, {0, -158}, {360, 100});
  PillButton(o, "No", "Not now", "", c.close, {0, -264}, {360, 84});
  return o;
}
}  // namespace

namespace ScreenTemplates {
void Register(TemplateRegistry& templates) {
  templates.Add(AdsManager::kTemplate, AdsManager::BuildTemplate);
  templates.Add("LevelButton", BuildLevelButton);
  templates.Add("BlackOverlay", BuildBlackOverlay);
  templates.Add("GameOverPanel", BuildGameOverPanel);
  templates.Add("YesNoDialog", BuildYesNoDialog);
  templates.Add(SettingsPanel::kTemplate, SettingsPanel::Build);
}
}  // namespace ScreenTemplates
