#pragma once
// The player's tools around the board's rules: undo, restart, hint and the
// count of moves against the fewest possible.
//
// A move is one tap, clockwise turn or drag that leaves a tile at another
// orientation, or one hint; undo and restart are none. A hint turns the first
// tile, from the source, of a cheapest route from the board as it stands
// (FewestMoves, the hinted tiles held) that is not yet in place, and locks it
// there: so hints alone pass the board in the fewest moves left. Undo turns
// back the last move on a tile no hint has locked, as far back as the level
// goes (it never takes back a hint); restart lays every tile at the
// orientation the level started with, unlocked, turning in as at start-up,
// and begins the counts again. The fewest moves is counted once, from the
// start orientations. At the first pass the progress keeps, each when it
// betters the record: the moves as "moves_<pack>_<level>" and the hints as
// "hints_<pack>_<level>" (fewer is better), and "perfect_<pack>_<level>" = 1
// for a pass with no hint in the fewest moves.
//
// Lifecycle: a behaviour on the party's object, added after the Party. The
// party calls Begin once its tiles are laid, and Passed at each pass; tiles
// call Moved at the start of each of the player's turns. Update reads the
// undo key while the keys reach the board (nothing shown over it). What the
// screen shows of it (the "Moves" text, the buttons "UndoButton",
// "RestartButton" and "HintButton") is found by name after each change; a
// board without them (the tests') simply has none.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Input.h"

class Party;
class Pipe;
struct Level;

class BoardTools : public Behaviour {
 public:
  static constexpr const char* kMovesText = "Moves";
  static constexpr const char* kUndoButton = "UndoButton";
  static constexpr const char* kRestartButton = "RestartButton";
  static constexpr const char* kHintButton = "HintButton";
  static constexpr float kGlowSeconds = 1.2f;
  static constexpr KeyPress kUndoKey{Key::Z, false, true, false};  // Ctrl+Z

  // How a hint is paid for, set by the screens: it calls `grant` once the
  // hint is earned (at once when no ad can be shown). Unset: hints are free.
  static std::function<void(std::function<void()> grant)> payForHint;

  // The scene's tools, or nullptr.
  static BoardTools* Current();
  // "moves_<pack>_<level>", "hints_<pack>_<level>", "perfect_<pack>_<level>".
  static std::string MovesKey(const std::string& pack, int levelId);
  static std::string HintsKey(const std::string& pack, int levelId);
  static std::string PerfectKey(const std::string& pack, int levelId);
  // "7 moves — best possible 5", "14 moves, 2 hints — best possible 11"
  // (no best for a `fewest` below 0).
  static std::string Summary(int moves, int hints, int fewest);

  void Begin(const Level& level);
  void Moved(const Pipe& tile, float from);
  void Passed();

  bool CanUndo() const;
  bool CanRestart() const;
  bool CanHint() const;
  void Undo();
  void Restart();
  // What the hint button does: pays, then hints.
  void AskForHint();
  // Turns the hinted tile into place now; false when there is none.
  bool Hint();
  // The tile a hint would turn, or nullptr; `sides`: the sides it would open.
  Pipe* HintTile(int* sides = nullptr) const;

  int Moves() const { return m_moves; }
  int Hints() const { return m_hints; }
  // A pass in `moves` with `hints` of them hints is perfect: no hint, in the fewest moves.
  static bool IsPerfect(int moves, int hints, int fewest) { return hints == 0 && fewest >= 0 && moves == fewest; }
  bool Perfect() const { return IsPerfect(m_moves, m_hints, m_fewest); }
  // The fewest moves from the start orientations; -1 before Begin (or for a
  // board no route can solve).
  int Fewest() const { return m_fewest; }
  size_t UndoSteps() const { return m_history.size(); }
  // The count so far, as Summary(moves, hints, fewest) puts it.
  std::string Summary() const { return Summary(m_moves, m_hints, m_fewest); }

  void Awake() override;
  // After the party's: a board that could not be laid shows its tools off.
  void Start() override { Refresh(); }
  void Update() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  struct Turn {
    int dx, dy;
    float from;
  };
  bool Over() const;
  void TurnTo(Pipe& tile, float angle);
  void Refresh();

  Handle<Party> m_party;
  const Level* m_level = nullptr;
  std::vector<float> m_start;  // by cell, the start angle of each tile (unused cells: 0)
  std::vector<Turn> m_history;
  int m_moves = 0;  // hints included
  int m_hints = 0;
  int m_fewest = -1;
  bool m_kept = false;  // passed: the moves are kept, the tools rest
};
