#include "game/screens/GameScene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/audio/MusicManager.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardView.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/board/Valve.h"
#include "game/board/Water.h"
#include "game/screens/BannerStrip.h"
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
  Sprite("Board", "board", kBoardSize, kPlate)->GetBehaviour<SpriteRenderer>()->opaque = true;

  const float bandY = kBoardSize.y / 2 + kMarkerSize.y / 2;
  GameObject* inlet = Sprite("upperbarlink", "source", kMarkerSize, kMarkers);
  inlet->SetLocalPosition({0, bandY, 0});
  Sprite("lowerbarlink", "drain", kMarkerSize, kMarkers)->SetLocalPosition({0, -bandY, 0});

  // The valve is mounted on the inlet, so it moves with the source column.
  GameObject* valve = Sprite("valve", "valve", {kValveSize, kValveSize}, kMarkers + 1, inlet);
  valve->SetLocalPosition({kValveOffset.x, kValveOffset.y, -1});
  Collider::Circle(*valve, 0.42f);
  valve->AddBehaviour<Valve>();

  GameObject* water = e.CreateObject("Water");
  auto* spray = water->AddBehaviour<ParticleEmitter>();
  spray->sprite = "particle_drop";
  spray->sortingOrder = kSpray;
  spray->rate = 70;
  spray->lifetime = 0.55f;
  spray->speedMin = 1.6f;
  spray->speedMax = 2.6f;
  spray->spread = 14;
  spray->gravity = {0, -5.f};
  spray->startSize = 0.2f;
  spray->endSize = 0.07f;
  spray->endColor = {1, 1, 1, 0};
  auto* shimmer = water->AddBehaviour<Water>();
  shimmer->colors = {Color::Hex(0x7fe3ff), Color::Hex(0x4cc9f0), Color::Hex(0xb8f1ff), Color::Hex(0x3aa8e0)};

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddBehaviour<Canvas>();
  // Column 0 never holds the source, so its cell of the top band is ours:
  // the back button over the level number. They slide with the scene.
  const Vec2 cornerAt = e.WorldToScreen({Pipe::GetContinuousX(0), bandY, 0});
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

  e.CreateObject("Party")->AddBehaviour<Party>();
}

}  // namespace GameScene
