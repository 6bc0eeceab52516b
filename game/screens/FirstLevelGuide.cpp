#include "game/screens/FirstLevelGuide.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "engine/WrappedText.h"
#include "game/ads/BannerStrip.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardTools.h"
#include "game/board/BoardView.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/levels/World.h"

namespace {
constexpr float kTapCycle = 1.4f;      // seconds from one shown tap to the next
constexpr float kStepSeconds = 0.05f;  // the hand moves 20 times a second
constexpr float kLineSize = 26.f;      // canvas units
constexpr int kGuideLayer = BoardTemplates::kFireworks + 1;
const Color kCream = Color::Hex(0xfff4e0);

// A canvas height as a world height where the camera rests (the scene may be
// sliding in as the guide is made: the camera is not there yet).
float RestingWorldY(float canvasY) {
  const Camera* cam = Engine::Current().MainCamera();
  if (!cam) return (Engine::kCanvasHeight / 2 - canvasY) / Engine::kPixelsPerUnit;
  return (cam->ViewCentre().y - canvasY) / cam->CanvasPerUnit();
}
float CanvasPerUnit() {
  const Camera* cam = Engine::Current().MainCamera();
  return cam ? cam->CanvasPerUnit() : Engine::kPixelsPerUnit;
}
}  // namespace

void FirstLevelGuide::Start() {
  m_passSeen = true;  // nothing to watch for, unless the guide shows
  if (!Intent::world || Intent::world->Key() != "beginner" || Intent::level_id != 1) return;
  Prefs& prefs = Prefs::Current();
  if (prefs.GetInt(kDoneKey) == 1) return;
  if (Intent::world->AlreadyPassed(1)) {
    prefs.SetInt(kDoneKey, 1);
    return;
  }
  // Everything the guide shows is in the world, so it moves with the board
  // as the scene slides in. The line goes below the board, beside the
  // drain, on the wider side.
  const float boardBottom = Pipe::GetContinuousY(0) - Pipe::kCellPitch / 2;
  const float bandBottom = RestingWorldY(BannerStrip::Above().h);
  const float half = BoardView::kBoardSize.x / 2;
  float left = -half, right = half;
  if (GameObject* drain = Engine::Current().Find("lowerbarlink")) {
    const float x = drain->Position().x, w = BoardView::kMarkerSize.x / 2 + 0.1f;
    if (x - w - left > right - (x + w))
      right = x - w;
    else
      left = x + w;
  }
  GameObject* line = Engine::Current().CreateObject("Line", &gameObject());
  line->SetPosition({(left + right) / 2, (boardBottom + bandBottom) / 2, 0});
  auto* text = line->AddBehaviour<WrappedText>(kLine, kLineSize, kCream, (right - left) * CanvasPerUnit(), true);
  text->worldSpace = true;
  text->sortingOrder = kGuideLayer;
  m_line = line;
  m_showing = true;
  m_passSeen = false;
  Log::Info("guide: shown on beginner 1");
  // The hand comes once the start-up turns are over.
  Engine::Current().Invoke(&gameObject(), Pipe::kStartTurnSeconds + 0.1f, [this] { Step(); });
}

void FirstLevelGuide::ShowHand() {
  BoardTools* tools = BoardTools::Current();
  Pipe* tile = tools ? tools->HintTile() : nullptr;
  if (!tile) return;
  m_cellX = tile->dx;
  m_cellY = tile->dy;
  const Vec3 at = tile->gameObject().Position();
  const float cell = Pipe::kCellPitch;
  m_ring = BoardTemplates::Sprite("Ring", "guide_ring", {cell * 0.9f, cell * 0.9f}, kGuideLayer, &gameObject());
  m_ring->SetPosition({at.x, at.y, -6});
  // The fingertip (the picture's top, a little right of its middle) on the tile's middle.
  m_handRest = {at.x + cell * 0.08f, at.y - cell * 0.45f};
  m_hand = BoardTemplates::Sprite("Hand", "guide_hand", {cell * 0.8f, cell}, kGuideLayer, &gameObject());
  m_hand->SetPosition({m_handRest.x, m_handRest.y, -7});
  Log::Info("guide: tap tile [" + std::to_string(m_cellX) + "," + std::to_string(m_cellY) + "]");
}

void FirstLevelGuide::Tap() {
  // One shown tap: the hand dips onto the tile and the ring spreads from it;
  // with reduced motion both stand still.
  const float phase = std::fmod(m_handAt, kTapCycle) / kTapCycle;
  const bool still = Motion::Reduced();
  const float dip = still ? 0.f : std::max(0.f, std::sin(phase * 2 * kPi)) * 14.f;  // canvas units
  if (GameObject* hand = m_hand) hand->SetPosition({m_handRest.x, m_handRest.y + dip / CanvasPerUnit(), -7});
  if (GameObject* ring = m_ring) {
    const float grow = still ? 0.5f : phase;
    ring->SetLocalScale({0.6f + 0.6f * grow, 0.6f + 0.6f * grow});
    if (auto* sprite = ring->GetBehaviour<SpriteRenderer>()) sprite->color.a = still ? 0.8f : 1.f - grow;
  }
  Engine::Current().MarkDirty();
}

void FirstLevelGuide::Dismiss() {
  m_showing = false;
  // The guide's object stays, to see the pass.
  for (GameObject* shown : {m_line.Get(), m_hand.Get(), m_ring.Get()})
    if (shown) shown->SetActive(false);
  Engine::Current().MarkDirty();
  Log::Info("guide: gone at the first tap");
}

void FirstLevelGuide::Update() {
  Engine& e = Engine::Current();
  // Until the pass is seen: then there is nothing left to watch for.
  if (m_passSeen) return;
  if (!m_play) m_play = e.FindObjectOfType<Party>();
  if (Party* play = m_play; play && play->over) {
    m_passSeen = true;
    if (Prefs::Current().GetInt(kDoneKey) != 1) Prefs::Current().SetInt(kDoneKey, 1);
  }
  if (!m_showing) return;
  // Any press, however short (one released in the frame it came is never
  // seen held), and any key.
  if (e.Pointer().held || e.Pointer().pressed || !e.KeysPressedThisFrame().empty()) {
    Dismiss();
    return;
  }
}

void FirstLevelGuide::Step() {
  if (!m_showing) return;
  if (!m_hand) ShowHand();
  m_handAt += kStepSeconds;
  Tap();
  // A step at a time on a timer, not every frame: between steps the window
  // may sleep.
  Engine::Current().Invoke(&gameObject(), kStepSeconds, [this] { Step(); });
}

void FirstLevelGuide::DumpFields(nlohmann::json& out) const {
  out["showing"] = m_showing;
  if (m_cellX >= 0) out["cell"] = {m_cellX, m_cellY};
}
