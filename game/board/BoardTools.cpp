/*
 * Counts the moves of the level in play and offers undo, restart and hints. Begin needs the tiles
 * to be in the scene, since it reads their starting angles and works out the fewest moves from
 * them. After that Moved records each turn, while Undo, Restart and Hint change the tiles
 * themselves, and each of these ends in Refresh, which brings the label and buttons up to date.
 * Passed stores the results and sets m_kept, and from then on Over keeps the tools shut.
 */
#include "game/board/BoardTools.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "game/board/MovesLabel.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/rules/FewestMoves.h"
#include "game/rules/TileRules.h"

namespace {
// Every kind other than LINE counts as a bend.
TileRules::Shape ShapeOf(const Pipe& p) {
  return p.kind == Pipe::Kind::LINE ? TileRules::Shape::Line : TileRules::Shape::Bend;
}

// The same orientation, whatever whole turn the angle carries (0 and 360).
bool SameOrientation(float a, float b) { return std::fmod(std::fabs(a - b), 360.f) == 0.f; }

// The board's tiles as they lie now, the hinted ones held.
FewestMoves::Board BoardNow(const Level& level) {
  FewestMoves::Board board;
  board.source = level.start;
  board.drain = level.end;
  for (Pipe* p : Engine::Current().FindObjectsOfType<Pipe>()) {
    const auto cell = static_cast<size_t>(p->Cell());
    board.shape[cell] = ShapeOf(*p);
    board.open[cell] = p->OpenSides();
    board.held[cell] = p->hintLocked;
  }
  return board;
}

// Keeps `value` under `key` when there is none yet or `better` says it betters the one kept.
void Keep(const std::string& key, int value, bool (*better)(int value, int kept)) {
  // With fewer as the test and 12 kept, 9 is written and 15 is not. An equal value is not written
  // either.
  Prefs& prefs = Prefs::Current();
  if (!prefs.HasKey(key) || better(value, prefs.GetInt(key))) prefs.SetInt(key, value);
}

// A missing object, or one without a Button, is passed over, so the tools also work on a board
// built without its top bar.
void SetInteractable(const char* name, bool on) {
  if (GameObject* o = Engine::Current().Find(name))
    if (auto* b = o->GetBehaviour<Button>()) b->SetInteractable(on);
}
}  // namespace

// While this is empty, hints are free: AskForHint then goes straight to Hint.
std::function<void(std::function<void()>)> BoardTools::payForHint;

BoardTools* BoardTools::Current() { return Engine::Current().FindObjectOfType<BoardTools>(); }

// Pack "easy" and level 3 give "moves_easy_3". Stored records are found by this text, so changing
// its form loses them.
std::string BoardTools::MovesKey(const std::string& pack, int levelId) {
  return "moves_" + pack + "_" + std::to_string(levelId);
}
std::string BoardTools::HintsKey(const std::string& pack, int levelId) {
  return "hints_" + pack + "_" + std::to_string(levelId);
}
std::string BoardTools::PerfectKey(const std::string& pack, int levelId) {
  return "perfect_" + pack + "_" + std::to_string(levelId);
}

void BoardTools::Awake() { m_party = gameObject().GetBehaviour<Party>(); }

void BoardTools::Begin(const Level& level) {
  // Only the address is kept, so the level must outlive its play here.
  m_level = &level;
  m_start.assign(TileRules::kCells, 0.f);
  for (Pipe* p : Engine::Current().FindObjectsOfType<Pipe>()) m_start[static_cast<size_t>(p->Cell())] = p->angle;
  m_fewest = FewestMoves::Count(BoardNow(level));
  Log::Info("moves: the fewest possible is " + std::to_string(m_fewest));
  Refresh();
}

// A missing party counts as over, which lets the code behind this check use m_party freely.
bool BoardTools::Over() const { return !m_party || m_party->over || m_kept; }

void BoardTools::Moved(const Pipe& tile, float from) {
  // A turn from 0 to 360 ends where it began, so it is neither counted nor put in the history.
  if (SameOrientation(tile.angle, from)) return;
  m_history.push_back({tile.dx, tile.dy, from});
  ++m_moves;
  Refresh();
}

void BoardTools::Passed() {
  // Only the first pass counts, and without a world there is no pack to name the keys by.
  if (m_kept || !Intent::world) return;
  m_kept = true;
  const std::string pack = Intent::world->Key();
  auto fewer = [](int value, int kept) { return value < kept; };
  Keep(MovesKey(pack, Intent::level_id), m_moves, fewer);
  Keep(HintsKey(pack, Intent::level_id), m_hints, fewer);
  // The value is always 1, and 1 > 1 is false, so a perfect mark once kept is not written again.
  if (Perfect()) Keep(PerfectKey(pack, Intent::level_id), 1, [](int value, int kept) { return value > kept; });
  Log::Info("moves: " + Summary() + (Perfect() ? ", perfect" : ""));
  Refresh();
}

bool BoardTools::CanUndo() const { return !Over() && !m_history.empty(); }
bool BoardTools::CanRestart() const { return !Over() && m_level; }
// HintTile searches for a whole solution, so Over is asked first and spares a finished board that
// work.
bool BoardTools::CanHint() const { return !Over() && HintTile(); }

void BoardTools::TurnTo(Pipe& tile, float angle) {
  tile.angle = angle;
  tile.MoveToAngle(angle);  // animated; its end lets the water find its way again
}

void BoardTools::Undo() {
  if (!CanUndo()) return;
  // A copy, because pop_back destroys the entry. m_moves is not lowered: after three turns and one
  // undo the history holds two entries and the count is still three.
  const Turn last = m_history.back();
  m_history.pop_back();
  // The history holds no turn of a locked tile (a hint drops them).
  if (Pipe* tile = Pipe::GetByDiscreteCoordinate(last.dx, last.dy); tile && !tile->hintLocked) TurnTo(*tile, last.from);
  Refresh();
}

void BoardTools::Restart() {
  if (!CanRestart()) return;
  Engine& e = Engine::Current();
  for (Pipe* p : e.FindObjectsOfType<Pipe>()) {
    // The locks go first, so that the Refresh at the end sees every tile as free to turn again.
    p->SetHintLocked(false);
    p->angle = m_start[static_cast<size_t>(p->Cell())];
    p->TurnIn();
  }
  m_history.clear();
  m_moves = 0;
  m_hints = 0;
  m_party->StopFlowing();
  for (Pipe* p : e.FindObjectsOfType<Pipe>()) p->HideWater();
  // The water looks again once the tiles have turned in, as at start-up.
  Handle<Party> party = m_party;
  // The wait is as long as the tiles' turning in. The party may be gone by then, hence the handle
  // and the check inside.
  e.Invoke(&gameObject(), Pipe::kStartTurnSeconds, [party] {
    if (!party) return;
    party->UpdateWater();
    party->StartFlowing();
  });
  Log::Info("board: restarted");
  Refresh();
}

Pipe* BoardTools::HintTile(int* sides) const {
  if (!m_level) return nullptr;
  // Follows the cheapest solution and stops at the first tile that does not yet lie as it should.
  // Without a solution step left to make, the result is nullptr and the hint button goes off.
  for (const FewestMoves::Step& step : FewestMoves::Cheapest(BoardNow(*m_level)).steps) {
    // Cells are numbered row by row: the remainder gives the column and the quotient the row.
    Pipe* tile = Pipe::GetByDiscreteCoordinate(step.cell % TileRules::kColumns, step.cell / TileRules::kColumns);
    if (!tile) return nullptr;
    if (tile->OpenSides() == step.sides) continue;
    if (sides) *sides = step.sides;
    return tile;
  }
  return nullptr;
}

void BoardTools::AskForHint() {
  if (!CanHint()) return;
  if (!payForHint) {
    Hint();
    return;
  }
  // The payment may call back much later, when the scene has changed. The handle covers a
  // BoardTools that is gone, and Hint checks Over and looks for the tile again, since the board
  // may have moved on.
  Handle<BoardTools> self = this;
  payForHint([self] {
    if (self) self->Hint();
  });
}

bool BoardTools::Hint() {
  if (Over()) return false;
  int sides = 0;
  Pipe* tile = HintTile(&sides);
  if (!tile) return false;
  // The fewest quarter turns counter-clockwise (taps) that open its sides.
  float to = tile->angle;
  // Three taps are enough, as a fourth would bring the tile back to where it started. From 270,
  // two taps give 450, which the next line brings to 90; one tap gives 360, which stays 360.
  for (int taps = 1; taps <= 3 && TileRules::OpenSides(ShapeOf(*tile), to) != sides; ++taps) to += 90.f;
  while (to > 360.f) to -= 360.f;
  // Its earlier moves can no longer be undone: the tile stays where the hint lays it.
  std::erase_if(m_history, [tile](const Turn& t) { return t.dx == tile->dx && t.dy == tile->dy; });
  // A hint costs one move however many quarter turns it makes, and it is not put in the history,
  // so it cannot be undone.
  ++m_moves;
  ++m_hints;
  Log::Info("hint: tile " + tile->ToString());
  TurnTo(*tile, to);
  tile->SetHintLocked(true);
  tile->Glow(kGlowSeconds);
  Refresh();
  return true;
}

// 7 moves, 1 hint and a fewest of 5 give "7 moves, 1 hint" followed by "best possible 5" after a
// dash. No hints, or a negative fewest, leaves that part out.
std::string BoardTools::Summary(int moves, int hints, int fewest) {
  std::string s = std::to_string(moves) + (moves == 1 ? " move" : " moves");
  if (hints > 0) s += ", " + std::to_string(hints) + (hints == 1 ? " hint" : " hints");
  if (fewest >= 0) s += " \u2014 best possible " + std::to_string(fewest);
  return s;
}

void BoardTools::Update() {
  Engine& e = Engine::Current();
  if (!e.KeyPressedThisFrame(kUndoKey)) return;
  // Only while the board is on top: a panel or dialog over it keeps the key.
  GameObject* board = e.Find("Board");
  if (board && e.KeysReach(*board)) Undo();
}

// The buttons are not polled, so any new code that changes the moves, the history, a lock or
// m_kept must end with this call, or they show an old state.
void BoardTools::Refresh() {
  Engine& e = Engine::Current();
  if (GameObject* o = e.Find(kMovesText))
    if (auto* t = o->GetBehaviour<Text>()) t->text = MovesLabel::For(m_moves);
  SetInteractable(kUndoButton, CanUndo());
  SetInteractable(kRestartButton, CanRestart());
  SetInteractable(kHintButton, CanHint());
  e.MarkDirty();
}

// undoSteps can be lower than moves, because undo and hints shorten the history but never the
// count.
void BoardTools::DumpFields(nlohmann::json& out) const {
  out["moves"] = m_moves;
  out["hints"] = m_hints;
  out["fewest"] = m_fewest;
  out["undoSteps"] = m_history.size();
}
