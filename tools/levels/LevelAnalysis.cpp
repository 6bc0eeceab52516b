/*
 * Measures how much searching a level asks for. A Board keeps only each tile's shape, so its
 * search may turn every tile freely, and it counts the chains the water could follow from the
 * source. The route intended by the catalogue is traced separately, from the codes' orientations,
 * and gives the mask that tells route tiles from decoys. Of() combines the two: search nodes
 * beyond the route, plus the bends where a wrong turn leads on for at least two tiles.
 */
#include "tools/levels/LevelAnalysis.h"

#include <array>
#include <cstddef>

namespace {
constexpr int kColumns = 6;
constexpr int kRows = 8;
constexpr int kCells = kColumns * kRows;

// Sides of a cell, and the direction the water moves when it leaves by one.
enum Side { kLeft, kRight, kUp, kDown, kNone };
// Indexed by Side, so the order must match the enum; kNone has no entry. Up adds a row, which
// makes row 0 the bottom and row 7 the top.
constexpr int kRowStep[4] = {0, 0, 1, -1};
constexpr int kColumnStep[4] = {-1, 1, 0, 0};

Side Opposite(Side side) {
  switch (side) {
    case kLeft: return kRight;
    case kRight: return kLeft;
    case kUp: return kDown;
    case kDown: return kUp;
    default: return kNone;
  }
}

enum class Shape { Empty, Straight, Bent };

// Drops the orientation: codes that differ only by a turn become the same shape, as the search
// lets tiles turn.
Shape ShapeOf(int32_t code) {
  if (code == 1 || code == 2) return Shape::Straight;
  if (code >= 3 && code <= 6) return Shape::Bent;
  return Shape::Empty;
}

// The cell beyond `side`, or -1 off the board.
int Beyond(int cell, Side side) {
  const int row = cell / kColumns + kRowStep[side];
  const int column = cell % kColumns + kColumnStep[side];
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
  return row * kColumns + column;
}

// The sides the water may leave by after coming in through `in`, at most two.
int Exits(Shape shape, Side in, Side (&out)[2]) {
  if (shape == Shape::Straight) {
    out[0] = Opposite(in);
    return 1;
  }
  if (shape == Shape::Bent) {
    // A bend always joins two neighbouring sides, so water entering from the left or right can
    // leave only up or down, and the other way round.
    const bool across = in == kLeft || in == kRight;
    out[0] = across ? kUp : kLeft;
    out[1] = across ? kDown : kRight;
    return 2;
  }
  return 0;
}

// The two sides a code joins in the catalogue's solved layout.
bool SolvedSides(int32_t code, bool endCell, Side& a, Side& b) {
  switch (code) {
    // Code 1 lies flat in the middle of the board but stands upright in the source and drain
    // cells, where water comes in from above or leaves below.
    case 1: a = endCell ? kUp : kLeft, b = endCell ? kDown : kRight; return true;
    case 2: a = kUp, b = kDown; return true;
    case 3: a = kDown, b = kRight; return true;
    case 4: a = kUp, b = kRight; return true;
    case 5: a = kUp, b = kLeft; return true;
    case 6: a = kDown, b = kLeft; return true;
    default: return false;
  }
}

struct RouteStep {
  int cell;
  Side in;
  Side out;
};

class Board {
 public:
  // The source is in the top row and the drain in the bottom one, where cell and column are the
  // same number. Start column 2 gives cell 7 * 6 + 2 = 44. A column out of range would put these
  // cells off the board, so ValidColumns() has to be checked before searching or tracing.
  explicit Board(const CatalogueEntry& e) : m_source((kRows - 1) * kColumns + e.start), m_drain(e.end) {
    for (int i = 0; i < kCells; ++i) m_shape[i] = ShapeOf(e.codes[i]);
    m_validColumns = e.start >= 0 && e.start < kColumns && e.end >= 0 && e.end < kColumns;
  }

  bool ValidColumns() const { return m_validColumns; }
  bool IsTile(int cell) const { return cell >= 0 && m_shape[cell] != Shape::Empty; }
  Shape ShapeAt(int cell) const { return m_shape[cell]; }

  // The level's route from the orientations; empty when they do not reach the drain.
  std::array<RouteStep, kCells> TraceRoute(const CatalogueEntry& e, int& length) const {
    std::array<RouteStep, kCells> steps{};
    length = 0;
    uint64_t seen = 0;
    int cell = m_source;
    Side in = kUp;
    while (cell >= 0 && !(seen >> cell & 1)) {
      Side a, b;
      // The walk goes on only if the tile, as oriented, is open on the side the water comes from.
      if (!SolvedSides(e.codes[cell], cell == m_source || cell == m_drain, a, b) || (a != in && b != in)) break;
      const Side out = a == in ? b : a;
      seen |= uint64_t{1} << cell;
      steps[static_cast<size_t>(length++)] = {cell, in, out};
      if (cell == m_drain && out == kDown) return steps;
      cell = Beyond(cell, out);
      in = Opposite(out);
    }
    // Steps already stored are left in the array, so callers must go by `length`. The `seen` mask
    // allows each cell once, which keeps it within kCells.
    length = 0;
    return steps;
  }

  // Every chain from the source; counts the nodes and the routes that finish.
  void Search(long budget, long& nodes, long& routes, bool& cut) {
    m_budget = budget;
    uint64_t visited = 0;
    nodes = 0;
    routes = 0;
    cut = false;
    if (IsTile(m_source)) Visit(m_source, kUp, visited, nodes, routes, cut);
  }

 private:
  void Visit(int cell, Side in, uint64_t& visited, long& nodes, long& routes, bool& cut) const {
    // The budget is shared by all branches. Once it is used up, the calls still pending return
    // here one by one, and the counts hold only what was visited before.
    if (nodes >= m_budget) {
      cut = true;
      return;
    }
    ++nodes;
    visited |= uint64_t{1} << cell;
    Side exits[2];
    const int count = Exits(m_shape[cell], in, exits);
    for (int k = 0; k < count; ++k) {
      // Leaving the drain downwards finishes a route. A bent drain's other exit is still followed,
      // as it may lead to more chains.
      if (cell == m_drain && exits[k] == kDown) {
        ++routes;
        continue;
      }
      const int next = Beyond(cell, exits[k]);
      // IsTile comes first because `next` is -1 off the board, which must not reach the shift.
      if (IsTile(next) && !(visited >> next & 1)) Visit(next, Opposite(exits[k]), visited, nodes, routes, cut);
    }
    // Frees the cell on the way back so that other chains can use it. A tile reached by three
    // different chains therefore counts as three nodes.
    visited &= ~(uint64_t{1} << cell);
  }

  std::array<Shape, kCells> m_shape{};
  int m_source;
  int m_drain;
  bool m_validColumns = false;
  long m_budget = LevelAnalysis::kNodeBudget;
};
}  // namespace

LevelAnalysis LevelAnalysis::Of(const CatalogueEntry& entry, long nodeBudget) {
  LevelAnalysis a;
  Board board(entry);
  if (!board.ValidColumns()) return a;

  long routes = 0;
  board.Search(nodeBudget, a.searchNodes, routes, a.searchCut);
  a.routes = routes < kRouteCap ? static_cast<int>(routes) : kRouteCap;

  int length = 0;
  const std::array<RouteStep, kCells> steps = board.TraceRoute(entry, length);
  a.routeTiles = length;
  for (int i = 0; i < length; ++i) a.routeMask |= uint64_t{1} << steps[static_cast<size_t>(i)].cell;

  for (int i = 0; i < length; ++i) {
    const RouteStep& step = steps[static_cast<size_t>(i)];
    // A straight tile has a single exit, so only bends can offer a wrong way.
    if (board.ShapeAt(step.cell) != Shape::Bent) continue;
    Side exits[2];
    Exits(Shape::Bent, step.in, exits);
    const Side other = exits[0] == step.out ? exits[1] : exits[0];
    const int first = Beyond(step.cell, other);
    // The wrong way must start on a tile off the route; running back into the route is no choice
    // of its own.
    if (!board.IsTile(first) || (a.routeMask >> first & 1)) continue;
    Side onward[2];
    const int count = Exits(board.ShapeAt(first), Opposite(other), onward);
    for (int k = 0; k < count; ++k) {
      const int second = Beyond(first, onward[k]);
      if (board.IsTile(second) && !(a.routeMask >> second & 1)) {
        ++a.liveChoices;
        // One way on is enough, so a bend adds at most 1 even if the first decoy is itself a bend
        // with two tiles beyond.
        break;
      }
    }
  }

  // A straight drop of eight tiles with nothing beside it has 8 nodes and 8 route tiles, so its
  // difficulty is 0. With 30 nodes, 12 route tiles and 2 live choices it is 20. If no route could
  // be traced, routeTiles is 0 and every node counts.
  a.difficulty = a.searchNodes - a.routeTiles + a.liveChoices;
  return a;
}
