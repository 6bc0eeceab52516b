/*
 * Lays a level's tiles, finds how far the water runs and ends the level when it gets to the drain.
 * UpdateWater is the centre: it follows the links from the source tile, puts the spray at the open
 * end, redraws the water in the tiles and calls LevelEnd on a complete path. It runs at start-up
 * and again after a tile has finished turning. StartFlowing belongs after it, because it reads the
 * fullyConnected that UpdateWater sets. Both the spray and the drawn water wait for shouldFlow.
 */
#include "game/board/Party.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "game/board/BoardTools.h"
#include "game/board/Pipe.h"
#include "game/board/Valve.h"
#include "game/levels/Intent.h"
#include "game/audio/MusicManager.h"

namespace {
ParticleEmitter* Emitter(GameObject* water) { return water ? water->GetBehaviour<ParticleEmitter>() : nullptr; }
}  // namespace

void Party::Start() {
  Engine& e = Engine::Current();
  LoadLevel();
  if (GameObject* label = e.Find("LevelText"))
    if (auto* t = label->GetBehaviour<Text>()) t->text = std::to_string(Intent::level_id);
  water = e.Find("Water");
  const Level* level = Intent::GetLevel();
  // On this return and the next the tools never get Begin and the valve is not opened here.
  if (!level) {
    Log::Error("party: no level " + std::to_string(Intent::level_id) + " in pack \"" +
               (Intent::world ? Intent::world->Key() : std::string()) + "\"");
    return;
  }
  // Row 7 is the top row and row 0 the bottom one. LoadLevel must have run by now, or neither
  // look-up finds a tile.
  first = Pipe::GetByDiscreteCoordinate(level->start, 7);
  Pipe* drain = Pipe::GetByDiscreteCoordinate(level->end, 0);
  if (!first || !drain) {
    Log::Error("party: level " + std::to_string(Intent::level_id) + " has no tile at its source or drain");
    return;
  }
  first->SetFirst();
  drain->SetLast();
  if (GameObject* lower = e.Find("lowerbarlink")) {
    // Only the column is taken from the tile; the marker keeps the height it has in the scene.
    Vec3 p = lower->Position();
    lower->SetPosition({Pipe::GetContinuousX(static_cast<float>(drain->dx)), p.y, 0});
  }
  if (GameObject* upper = e.Find("upperbarlink")) {
    Vec3 p = upper->Position();
    upper->SetPosition({Pipe::GetContinuousX(static_cast<float>(first->dx)), p.y, 0});
  }
  // Begin comes before the first evaluation, since random start angles may already join source and
  // drain, and the pass would then be summed up without the fewest moves.
  if (auto* tools = gameObject().GetBehaviour<BoardTools>()) tools->Begin(*level);
  UpdateWater();
  if (GameObject* v = e.Find("valve"))
    if (auto* valve = v->GetBehaviour<Valve>()) valve->Open();
}

void Party::LoadLevel() {
  const Level* level = Intent::GetLevel();
  if (!level) return;
  const int rows = static_cast<int>(level->grid.size());
  const int columns = static_cast<int>(level->grid[0].size());
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      // The code decides the shape alone, as Create picks the angle at random. Codes outside 1 to
      // 6 leave the cell without a tile.
      int code = level->grid[r][c];
      if (code == 1 || code == 2)
        Pipe::Create(Pipe::Kind::LINE, c, r);
      else if (code >= 3 && code <= 6)
        Pipe::Create(Pipe::Kind::ANGLE, c, r);
    }
}

Pipe* Party::GetLast(Pipe* current, Pipe* previous) { return Pipe::LastReached(current, previous); }

int Party::PathLength() const {
  // A source tile that is not open upwards takes in no water, so the path is 0 tiles long.
  if (!first || !first->IsUpLinked()) return 0;
  int n = 0;
  Pipe* tile = first;
  Pipe* previous = nullptr;
  while (tile) {
    ++n;
    Pipe* next = tile->Next(previous);
    previous = tile;
    tile = next && next->IsLinkedWith(previous) ? next : nullptr;
  }
  return n;
}

void Party::UpdateWater() {
  if (!first) return;
  // Null means the source tile is not open upwards: the water then spills between the source and
  // that tile.
  Pipe* end = first->IsUpLinked() ? GetLast(first, nullptr) : nullptr;
  ParticleEmitter* spray = Emitter(water);
  if (!end) {
    // For a tile in row 7 this gives 5.4 - 0.5 = 4.9, just above the tile's upper edge at 4.8.
    if (water) water->SetPosition({Pipe::GetContinuousX(static_cast<float>(first->dx)),
                                   Pipe::GetContinuousY(static_cast<float>(first->dy + 1)) - 0.5f, 0});
    if (spray) {
      spray->direction = {0, -1};
      if (shouldFlow) spray->Play();
    }
  } else if (end->IsLast() && end->IsDownLinked()) {
    fullyConnected = true;
    if (spray) spray->Stop();
  } else {
    fullyConnected = false;
    Vec3 offset;
    Vec2 aim;
    bool place = true;
    // The offsets are half a cell, which puts the spray in the middle of the edge the water leaves
    // by, pointing outwards.
    switch (end->OutputDirection()) {
      case Pipe::Position::LEFT:
        offset = {-0.6f, 0, 0}, aim = {-1, 0};
        break;
      case Pipe::Position::RIGHT:
        offset = {0.6f, 0, 0}, aim = {1, 0};
        break;
      case Pipe::Position::UP:
        offset = {0, 0.6f, 0}, aim = {0, 1};
        break;
      case Pipe::Position::DOWN:
        offset = {0, -0.6f, 0}, aim = {0, -1};
        break;
      default:
        // A tile without an output direction leaves the spray where it was.
        place = false;
        break;
    }
    if (place && water) {
      water->SetPosition(end->gameObject().Position() + offset);
      if (spray) spray->direction = aim;
    }
  }
  DrawWater();
  int tiles = PathLength();
  Log::Info("water: " + std::to_string(tiles) + (tiles == 1 ? " tile" : " tiles") +
            (fullyConnected && end ? ", drain reached" : ""));
  // `end` is tested as well because the branch without one leaves fullyConnected unchanged.
  if (fullyConnected && end) LevelEnd();
}

void Party::DrawWater() {
  // Every tile is emptied first; otherwise those that a turn has cut off the path would keep their
  // water.
  for (Pipe* p : Engine::Current().FindObjectsOfType<Pipe>()) p->HideWater();
  if (!first || !first->IsUpLinked() || !shouldFlow) return;
  Pipe* tile = first;
  Pipe* previous = nullptr;
  while (tile) {
    // The previous tile tells this one where the water enters; null, for the first tile, stands
    // for the source above.
    tile->ShowWater(previous);
    Pipe* next = tile->Next(previous);
    previous = tile;
    tile = next && next->IsLinkedWith(previous) ? next : nullptr;
  }
}

void Party::StartFlowing() {
  if (!fullyConnected && shouldFlow)
    if (auto* spray = Emitter(water)) spray->Play();
}

void Party::StopFlowing() {
  if (auto* spray = Emitter(water)) spray->Stop();
}

void Party::DumpFields(nlohmann::json& out) const {
  out["shouldFlow"] = shouldFlow;
  out["over"] = over;
  out["fullyConnected"] = fullyConnected;
}

// ------------------------------------------------------------ level end

std::function<void(const std::string&)> Party::showPanel;

void Party::LevelEnd() {
  Engine& e = Engine::Current();
  // This can run more than once for a level, for instance when another tile's turn ends after the
  // pass. The `over` flag and the tools' own latch keep the panel and the kept moves to the first
  // time.
  if (Intent::world) Intent::world->SetBestPassed(Intent::level_id);
  for (Pipe* p : e.FindObjectsOfType<Pipe>()) p->Highlight();
  for (int i = 0; i < 3; ++i) {
    float x = e.Rand().Range(-3.6f, 3.6f);
    float y = e.Rand().Range(-6.4f, 6.4f);
    e.Instantiate("Fireworks", {x, y, 0});
  }
  e.StartRoutine(&gameObject(), _GameOver());
  if (auto* tools = gameObject().GetBehaviour<BoardTools>()) tools->Passed();
}

Routine Party::_GameOver() {
  if (over) {
    co_await WaitForSeconds(1.f);
    co_return;
  }
  // Set before the wait, so tiles refuse new turns during the second that passes before the panel
  // shows.
  over = true;
  Log::Info("party: level " + std::to_string(Intent::level_id) + " passed");
  if (auto* music = Engine::Current().FindObjectOfType<MusicManager>()) music->PlayCoin();
  co_await WaitForSeconds(1.f);
  if (showPanel) showPanel(rateusSprite);
}
