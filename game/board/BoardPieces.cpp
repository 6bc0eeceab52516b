#include "game/board/BoardPieces.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardTools.h"
#include "game/board/BoardView.h"
#include "game/board/Party.h"
#include "game/board/TileFocus.h"
#include "game/board/Valve.h"
#include "game/board/Water.h"

namespace BoardPieces {

using namespace BoardTemplates;
using namespace BoardView;

// Half the board plus half a marker puts the marker's edge exactly on the board's edge, with
// neither gap nor overlap.
float SourceBandY() { return kBoardSize.y / 2 + kMarkerSize.y / 2; }

void Build() {
  Engine& e = Engine::Current();
  GameObject* board = Sprite("Board", "board", kBoardSize, kPlate);
  board->GetBehaviour<SpriteRenderer>()->opaque = true;
  board->AddBehaviour<TileFocus>();

  const float bandY = SourceBandY();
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
  spray->round = true;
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
  // Small drops, gone in half a second, in a stream dense enough to read as
  // flowing when stepped at a third of the full rate: an idle board then
  // costs a third of the frames.
  spray->frameRate = kSprayFrameRate;
  auto* shimmer = water->AddBehaviour<Water>();
  shimmer->colors = {Color::Hex(0x7fe3ff), Color::Hex(0x4cc9f0), Color::Hex(0xb8f1ff), Color::Hex(0x3aa8e0)};

}

void BuildParty() {
  GameObject* o = Engine::Current().CreateObject("Party");
  o->AddBehaviour<Party>();
  // Shares the party's object, so the two live and go together.
  o->AddBehaviour<BoardTools>();
}

}  // namespace BoardPieces
