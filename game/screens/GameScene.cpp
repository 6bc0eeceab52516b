#include "game/screens/GameScene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/audio/MusicManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "game/board/BoardPieces.h"
#include "game/board/BoardTools.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardView.h"
#include "game/board/Pipe.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerStrip.h"
#include "game/screens/FirstLevelGuide.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/TweenComer.h"

namespace GameScene {

using namespace BoardTemplates;

namespace {
// Where the level and moves lines start, from the bar's centre: a little
// right of back's face.
constexpr float kStatusLeft = -234;

// Keeps a picture in the state colour of another (a button's glyph greys
// with its face when the button is switched off).
class FollowTint : public Behaviour {
 public:
  Handle<Image> from, to;
  void Update() override {
    if (from && to && to->stateTint != from->stateTint) to->stateTint = from->stateTint;
  }
};

// Shows its picture while a rewarded ad is loaded and the button it sits on
// works: the hint is paid with that ad (with none, it is free and the badge away).
class RewardBadge : public Behaviour {
 public:
  ObjectRef badge;
  void Update() override {
    auto* button = gameObject().GetBehaviour<Button>();
    const bool loaded =
        button && button->interactable() && AdsManager::Instance && AdsManager::Instance->RewardAdLoaded();
    if (badge && badge->ActiveSelf() != loaded) {
      badge->SetActive(loaded);
      Engine::Current().MarkDirty();
    }
  }
};

// A round tool button whose touch target, an invisible square, is larger
// than its picture.
Button* ToolButton(GameObject* parent, const char* name, const char* icon, Color tint, Vec2 pos) {
  GameObject* o = ScreenKit::Group(parent, name, pos);
  o->AddBehaviour<Image>("", Vec2{kToolTarget, kToolTarget}, Color{1, 1, 1, 0});
  GameObject* face = ScreenKit::Picture(o, "Face", "button_round", {kToolDiameter, kToolDiameter}, {}, tint);
  GameObject* glyph = ScreenKit::Picture(o, "Icon", icon, {kToolDiameter / 2, kToolDiameter / 2},
                                         {0, kToolDiameter * 0.03f});
  auto* b = o->AddBehaviour<Button>();
  b->targetGraphic = face->GetBehaviour<Image>();
  b->SetColors(ScreenKit::ButtonColors());
  auto* follow = o->AddBehaviour<FollowTint>();
  follow->from = face->GetBehaviour<Image>();
  follow->to = glyph->GetBehaviour<Image>();
  return b;
}
}  // namespace

void Build() {
  using namespace BoardView;
  Engine& e = Engine::Current();
  const RectF free = BannerStrip::Above();
  BoardView::Fit(*ScreenKit::SceneCamera()->GetBehaviour<Camera>(),
                 {free.x, free.y + kBarHeight, free.w, free.h - kBarHeight});
  MusicManager::CreatePlayer();
  // The night sky fills the whole screen, the banner's strip too.
  const Vec3 middle = e.ScreenToWorld({Engine::kCanvasWidth / 2, Engine::kCanvasHeight / 2});
  const float unit = e.CanvasPerUnit();
  GameObject* backdrop =
      Sprite("Background", "background", {Engine::kCanvasWidth / unit, Engine::kCanvasHeight / unit}, kBackdrop);
  backdrop->SetLocalPosition({middle.x, middle.y, 10});
  backdrop->GetBehaviour<SpriteRenderer>()->opaque = true;
  BoardPieces::Build();

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  // The bar across the top: back at the left, then the level over the
  // moves, the board's tools at the right. It slides with the scene. The two
  // lines start together after back and share the room up to undo, which
  // holds "Moves 9999+" (the most the count shows) with the level's number
  // above it.
  GameObject* bar = ScreenKit::Group(canvas, "TopBar", {0, Engine::kCanvasHeight / 2 - kBarHeight / 2});
  bar->AddBehaviour<TweenUpComer>();
  ScreenKit::BackButton(bar, {-296, 0}, kToolDiameter);
  const Color ink = Color::Hex(0xfff4e0);
  // The caption ends where the number starts, less a gap, however wide the
  // type comes out at the window's scale.
  ScreenKit::Label(bar, "LevelCaption", "LEVEL", 18, Color::Hex(0xfff4e0, 0.75f), true, {kStatusLeft + 62, 17},
                   TextAlign::Right);
  ScreenKit::Label(bar, "LevelText", "", 24, ink, true, {kStatusLeft + 70, 19}, TextAlign::Left);
  ScreenKit::Label(bar, BoardTools::kMovesText, "Moves 0", 26, ink, true, {kStatusLeft, -16}, TextAlign::Left);
  const ScreensConfig& palette = ScreenKit::Palette();
  const struct {
    const char* name;
    const char* icon;
    Color tint;
    float x;
    void (BoardTools::*use)();
  } tools[] = {
      {BoardTools::kUndoButton, "icon_undo", palette.toggle, 24, &BoardTools::Undo},
      {BoardTools::kRestartButton, "icon_restart", palette.toggle, 120, &BoardTools::Restart},
      {BoardTools::kHintButton, "icon_hint", palette.home, 216, &BoardTools::AskForHint},
  };
  for (const auto& tool : tools) {
    Button* b = ToolButton(bar, tool.name, tool.icon, tool.tint, {tool.x, 0});
    b->onClick.AddListener([use = tool.use] {
      if (BoardTools* t = BoardTools::Current()) (t->*use)();
    });
  }
  ToolButton(bar, "SettingsButton", "icon_settings", palette.toggle, {312, 0})->onClick.AddListener([] {
    SettingsPanel::Open();
  });
  GameObject* hint = bar->FindChild(BoardTools::kHintButton);
  GameObject* badge = ScreenKit::Picture(hint, "AdBadge", "ad_badge", {34, 34}, {30, 30});
  badge->SetActive(false);
  hint->AddBehaviour<RewardBadge>()->badge = badge;

  BoardPieces::BuildParty();
  e.CreateObject("Guide")->AddBehaviour<FirstLevelGuide>();
}

}  // namespace GameScene
