#pragma once
// The player's tools around the board's rules: undo, restart, hint and the
// count of moves against the fewest possible.
//
// A move is one tap, clockwise turn or drag that leaves a tile at another
// orientation; undo, restart and hints are none. Undo turns back the last
// turn (a move or a hint), as far back as the level goes; restart lays every
// tile at the orientation the level started with, turning in as at start-up,
// and begins the count again; a hint turns the first tile of the level's
// solved path, from the source, that is not yet in place. The fewest moves is
// counted once, from the start orientations (FewestMoves). At the first pass
// the moves are kept in the progress as "moves_<pack>_<level>" when fewer
// than those kept.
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
  // "moves_<pack>_<level>".
  static std::string MovesKey(const std::string& pack, int levelId);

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
  // The tile a hint would turn, or nullptr.
  Pipe* HintTile() const;

  int Moves() const { return m_moves; }
  // The fewest moves from the start orientations; -1 before Begin (or for a
  // board no route can solve).
  int Fewest() const { return m_fewest; }
  size_t UndoSteps() const { return m_history.size(); }
  // "7 moves — best possible 5".
  std::string Summary() const;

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
  int m_moves = 0;
  int m_fewest = -1;
  bool m_kept = false;  // passed: the moves are kept, the tools rest
};
