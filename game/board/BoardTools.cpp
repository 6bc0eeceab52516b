#include "game/board/BoardTools.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/levels/LevelPath.h"
#include "game/rules/FewestMoves.h"
#include "game/rules/TileRules.h"

namespace {
TileRules::Shape ShapeOf(const Pipe& p) {
  return p.kind == Pipe::Kind::LINE ? TileRules::Shape::Line : TileRules::Shape::Bend;
}

// The same orientation, whatever whole turn the angle carries (0 and 360).
bool SameOrientation(float a, float b) { return std::fmod(std::fabs(a - b), 360.f) == 0.f; }

bool OnEnd(const Level& level, int dx, int dy) {
  return (dy == TileRules::kRows - 1 && dx == level.start) || (dy == 0 && dx == level.end);
}

void SetInteractable(const char* name, bool on) {
  if (GameObject* o = Engine::Current().Find(name))
    if (auto* b = o->GetBehaviour<Button>()) b->SetInteractable(on);
}
}  // namespace

std::function<void(std::function<void()>)> BoardTools::payForHint;

BoardTools* BoardTools::Current() { return Engine::Current().FindObjectOfType<BoardTools>(); }

std::string BoardTools::MovesKey(const std::string& pack, int levelId) {
  return "moves_" + pack + "_" + std::to_string(levelId);
}

void BoardTools::Awake() { m_party = gameObject().GetBehaviour<Party>(); }

void BoardTools::Begin(const Level& level) {
  m_level = &level;
  m_start.assign(TileRules::kCells, 0.f);
  FewestMoves::Board board;
  board.source = level.start;
  board.drain = level.end;
  for (Pipe* p : Engine::Current().FindObjectsOfType<Pipe>()) {
    const auto cell = static_cast<size_t>(p->Cell());
    m_start[cell] = p->angle;
    board.shape[cell] = ShapeOf(*p);
    board.open[cell] = p->OpenSides();
  }
  m_fewest = FewestMoves::Count(board);
  Log::Info("moves: the fewest possible is " + std::to_string(m_fewest));
  Refresh();
}

bool BoardTools::Over() const { return !m_party || m_party->over || m_kept; }

void BoardTools::Moved(const Pipe& tile, float from) {
  if (SameOrientation(tile.angle, from)) return;
  m_history.push_back({tile.dx, tile.dy, from});
  ++m_moves;
  Refresh();
}

void BoardTools::Passed() {
  if (m_kept || !Intent::world) return;
  m_kept = true;
  const std::string key = MovesKey(Intent::world->Key(), Intent::level_id);
  Prefs& prefs = Prefs::Current();
  if (!prefs.HasKey(key) || m_moves < prefs.GetInt(key)) prefs.SetInt(key, m_moves);
  Log::Info("moves: " + Summary());
  Refresh();
}

bool BoardTools::CanUndo() const { return !Over() && !m_history.empty(); }
bool BoardTools::CanRestart() const { return !Over() && m_level; }
bool BoardTools::CanHint() const { return !Over() && HintTile(); }

void BoardTools::TurnTo(Pipe& tile, float angle) {
  tile.angle = angle;
  tile.MoveToAngle(angle);  // animated; its end lets the water find its way again
}

void BoardTools::Undo() {
  if (!CanUndo()) return;
  const Turn last = m_history.back();
  m_history.pop_back();
  if (Pipe* tile = Pipe::GetByDiscreteCoordinate(last.dx, last.dy)) TurnTo(*tile, last.from);
  Refresh();
}

void BoardTools::Restart() {
  if (!CanRestart()) return;
  Engine& e = Engine::Current();
  for (Pipe* p : e.FindObjectsOfType<Pipe>()) {
    p->angle = m_start[static_cast<size_t>(p->Cell())];
    p->TurnIn();
  }
  m_history.clear();
  m_moves = 0;
  m_party->StopFlowing();
  for (Pipe* p : e.FindObjectsOfType<Pipe>()) p->HideWater();
  // The water looks again once the tiles have turned in, as at start-up.
  Handle<Party> party = m_party;
  e.Invoke(&gameObject(), Pipe::kStartTurnSeconds, [party] {
    if (!party) return;
    party->UpdateWater();
    party->StartFlowing();
  });
  Log::Info("board: restarted");
  Refresh();
}

Pipe* BoardTools::HintTile() const {
  if (!m_level) return nullptr;
  const LevelPath trace = LevelPath::Trace(*m_level);  // Cells() views into it
  for (const LevelPath::Cell& c : trace.Cells()) {
    Pipe* tile = Pipe::GetByDiscreteCoordinate(c.column, c.row);
    if (!tile) return nullptr;
    const int32_t code = m_level->grid[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)];
    if (tile->OpenSides() != TileRules::SolvedSides(code, OnEnd(*m_level, c.column, c.row))) return tile;
  }
  return nullptr;
}

void BoardTools::AskForHint() {
  if (!CanHint()) return;
  if (!payForHint) {
    Hint();
    return;
  }
  Handle<BoardTools> self = this;
  payForHint([self] {
    if (self) self->Hint();
  });
}

bool BoardTools::Hint() {
  if (Over()) return false;
  Pipe* tile = HintTile();
  if (!tile) return false;
  const int32_t code = m_level->grid[static_cast<size_t>(tile->dy)][static_cast<size_t>(tile->dx)];
  const int taps = TileRules::TapsToSolve(code, OnEnd(*m_level, tile->dx, tile->dy), tile->angle);
  float to = tile->angle + 90.f * static_cast<float>(taps);
  while (to > 360.f) to -= 360.f;
  m_history.push_back({tile->dx, tile->dy, tile->angle});
  Log::Info("hint: tile " + tile->ToString());
  TurnTo(*tile, to);
  tile->Glow(kGlowSeconds);
  Refresh();
  return true;
}

std::string BoardTools::Summary() const {
  std::string s = std::to_string(m_moves) + (m_moves == 1 ? " move" : " moves");
  if (m_fewest >= 0) s += " \u2014 best possible " + std::to_string(m_fewest);
  return s;
}

void BoardTools::Update() {
  Engine& e = Engine::Current();
  if (!e.KeyPressedThisFrame(kUndoKey)) return;
  // Only while the board is on top: a panel or dialog over it keeps the key.
  GameObject* board = e.Find("Board");
  if (board && e.KeysReach(*board)) Undo();
}

void BoardTools::Refresh() {
  Engine& e = Engine::Current();
  if (GameObject* o = e.Find(kMovesText))
    if (auto* t = o->GetBehaviour<Text>()) t->text = "Moves " + std::to_string(m_moves);
  SetInteractable(kUndoButton, CanUndo());
  SetInteractable(kRestartButton, CanRestart());
  SetInteractable(kHintButton, CanHint());
  e.MarkDirty();
}

void BoardTools::DumpFields(nlohmann::json& out) const {
  out["moves"] = m_moves;
  out["fewest"] = m_fewest;
  out["undoSteps"] = m_history.size();
}
