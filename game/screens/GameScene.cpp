#include "game/screens/GameScene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/audio/MusicManager.h"
#include "game/board/BoardPieces.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardView.h"
#include "game/board/Pipe.h"
#include "game/ads/BannerStrip.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/TweenComer.h"

namespace GameScene {

using namespace BoardTemplates;

void Build() {
  using namespace BoardView;
  Engine& e = Engine::Current();
  BoardView::Fit(*ScreenKit::SceneCamera()->GetBehaviour<Camera>(), BannerStrip::Above());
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
  // Column 0 never holds the source, so its cell of the top band is ours:
  // the back button over the level number. They slide with the scene.
  const Vec2 cornerAt = e.WorldToScreen({Pipe::GetContinuousX(0), BoardPieces::SourceBandY(), 0});
  GameObject* corner = e.CreateObject("TopBar", canvas);
  corner->SetLocalPosition({cornerAt.x - Engine::kCanvasWidth / 2, Engine::kCanvasHeight / 2 - cornerAt.y, 0});
  corner->AddBehaviour<TweenUpComer>();
  ScreenKit::BackButton(corner, {0, 34}, 68);
  GameObject* caption = e.CreateObject("LevelCaption", corner);
  caption->SetLocalPosition({0, -22, 0});
  caption->AddBehaviour<Text>("LEVEL", 18, Color::Hex(0xfff4e0, 0.75f), true);
  GameObject* label = e.CreateObject("LevelText", corner);
  label->SetLocalPosition({0, -54, 0});
  label->AddBehaviour<Text>("", 36, Color::Hex(0xfff4e0), true);

  BoardPieces::BuildParty();
}

}  // namespace GameScene
