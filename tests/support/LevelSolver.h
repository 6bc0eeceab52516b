#pragma once
// Works out the taps that solve a level from a scene dump of its board: the
// solved path from the source down to the drain (by the openings its cell
// codes have in their solved layout), and for each path tile how many quarter
// turns bring it from its dumped angle to its solved one, tapped where the
// dump says it is drawn.
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/Level.h"

namespace LevelSolver {

struct Cell {
  int dx, dy;
};

inline std::vector<Cell> TracePath(const Level& level) {
  enum { L = 1, R = 2, U = 4, D = 8 };
  auto sides = [&](int dx, int dy) {
    bool end = (dy == 7 && dx == level.start) || (dy == 0 && dx == level.end);
    switch (level.grid[dy][dx]) {
      case 1: return end ? U | D : L | R;
      case 2: return U | D;
      case 3: return D | R;
      case 4: return U | R;
      case 5: return U | L;
      case 6: return D | L;
    }
    return 0;
  };
  std::vector<Cell> path{{level.start, 7}};
  int from = U;
  while (path.size() < 49) {
    Cell c = path.back();
    int out = sides(c.dx, c.dy) & ~from;
    if (c.dy == 0 && c.dx == level.end && out == D) break;
    Cell n = out == L ? Cell{c.dx - 1, c.dy} : out == R ? Cell{c.dx + 1, c.dy} : out == U ? Cell{c.dx, c.dy + 1}
                                                                                    : Cell{c.dx, c.dy - 1};
    from = out == L ? R : out == R ? L : out == U ? D : U;
    path.push_back(n);
  }
  return path;
}

inline float SolvedAngle(const Level& level, Cell c) {
  bool end = (c.dy == 7 && c.dx == level.start) || (c.dy == 0 && c.dx == level.end);
  switch (level.grid[c.dy][c.dx]) {
    case 1: return end ? 90.f : 0.f;
    case 2: return 90.f;
    case 3: return 90.f;
    case 4: return 180.f;
    case 5: return 270.f;
    default: return 0.f;
  }
}

// The tiles of a dump, by cell: their angles, and where to tap them (the
// centre of the rectangle each is drawn in; a tile's box is centred on it
// however it is turned). Dump the board once the scene has come to rest.
struct Board {
  std::map<std::pair<int, int>, float> angles;
  std::map<std::pair<int, int>, std::string> taps;
};

inline Board ReadBoard(const nlohmann::json& dump) {
  Board board;
  for (auto& o : dump["objects"]) {
    if (!o.contains("dx")) continue;
    const std::pair<int, int> cell{o["dx"].get<int>(), o["dy"].get<int>()};
    board.angles[cell] = o["angle"].get<float>();
    const auto& r = o["rect"];
    board.taps[cell] = std::to_string(static_cast<int>(std::lround(r[0].get<float>() + r[2].get<float>() / 2))) + " " +
                       std::to_string(static_cast<int>(std::lround(r[1].get<float>() + r[3].get<float>() / 2)));
  }
  return board;
}

// Script lines that tap every path tile into place, two frames apart.
inline std::string SolveScript(const Level& level, const Board& board) {
  std::string script;
  for (Cell c : TracePath(level)) {
    float angle = board.angles.at({c.dx, c.dy});
    bool straight = level.grid[c.dy][c.dx] <= 2;
    int taps = 0;
    for (; taps < 4; ++taps, angle = angle + 90 > 360 ? angle + 90 - 360 : angle + 90) {
      float want = SolvedAngle(level, c);
      float period = straight ? 180.f : 360.f;
      if (std::fmod(std::fmod(angle - want, period) + period, period) == 0) break;
    }
    for (int i = 0; i < taps; ++i) script += "tap " + board.taps.at({c.dx, c.dy}) + "\nwait 2\n";
  }
  return script;
}

}  // namespace LevelSolver
