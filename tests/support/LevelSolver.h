#pragma once
// Works out the taps that solve a level from a scene dump of its board: the
// solved path from the source down to the drain (by the openings its cell
// codes have in their solved layout), and for each path tile how many quarter
// turns bring it from its dumped angle to its solved one. Tiles are tapped
// by object (their cell), wherever the layout draws them.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/Level.h"
#include "game/levels/LevelPath.h"
#include "game/rules/TileRules.h"

namespace LevelSolver {

struct Cell {
  int dx, dy;
};

// The solved path, source first.
inline std::vector<Cell> TracePath(const Level& level) {
  const LevelPath trace = LevelPath::Trace(level);  // Cells() views into it
  std::vector<Cell> path;
  for (const LevelPath::Cell& c : trace.Cells()) path.push_back({c.column, c.row});
  return path;
}

inline bool OnEnd(const Level& level, Cell c) {
  return (c.dy == 7 && c.dx == level.start) || (c.dy == 0 && c.dx == level.end);
}

// The tiles' angles in a dump, by cell.
struct Board {
  std::map<std::pair<int, int>, float> angles;
};

inline Board ReadBoard(const nlohmann::json& dump) {
  Board board;
  for (auto& o : dump["objects"])
    if (o.contains("dx")) board.angles[{o["dx"].get<int>(), o["dy"].get<int>()}] = o["angle"].get<float>();
  return board;
}

// Script lines that tap every path tile into place, two frames apart.
inline std::string SolveScript(const Level& level, const Board& board) {
  std::string script;
  for (Cell c : TracePath(level)) {
    const int taps = TileRules::TapsToSolve(level.grid[c.dy][c.dx], OnEnd(level, c), board.angles.at({c.dx, c.dy}));
    for (int i = 0; i < taps; ++i)
      script += "tap-object Board/Pipe dx=" + std::to_string(c.dx) + " dy=" + std::to_string(c.dy) + "\nwait 2\n";
  }
  return script;
}

}  // namespace LevelSolver
