#pragma once
// Works out the taps that solve a level from a scene dump of its board: the
// solved path from the source down to the drain (by the openings its cell
// codes have in their solved layout), and for each path tile how many quarter
// turns bring it from its dumped angle to its solved one.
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
  std::vector<Cell> path;
  for (const LevelPath::Cell& c : LevelPath::Trace(level).Cells()) path.push_back({c.column, c.row});
  return path;
}

inline bool OnEnd(const Level& level, Cell c) {
  return (c.dy == 7 && c.dx == level.start) || (c.dy == 0 && c.dx == level.end);
}

inline std::string CanvasOf(Cell c) {
  return std::to_string(60 + 120 * c.dx) + " " + std::to_string(1060 - 120 * c.dy);
}

// The tiles' angles in a dump, by cell.
inline std::map<std::pair<int, int>, float> Angles(const nlohmann::json& dump) {
  std::map<std::pair<int, int>, float> angles;
  for (auto& o : dump["objects"])
    if (o.contains("dx")) angles[{o["dx"].get<int>(), o["dy"].get<int>()}] = o["angle"].get<float>();
  return angles;
}

// Script lines that tap every path tile into place, two frames apart.
inline std::string SolveScript(const Level& level, const std::map<std::pair<int, int>, float>& angles) {
  std::string script;
  for (Cell c : TracePath(level)) {
    const int taps = TileRules::TapsToSolve(level.grid[c.dy][c.dx], OnEnd(level, c), angles.at({c.dx, c.dy}));
    for (int i = 0; i < taps; ++i) script += "tap " + CanvasOf(c) + "\nwait 2\n";
  }
  return script;
}

}  // namespace LevelSolver
