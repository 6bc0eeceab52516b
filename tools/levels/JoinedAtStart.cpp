#include "tools/levels/JoinedAtStart.h"

#include "game/rules/TileRules.h"

namespace {
using TileRules::kColumns;
using TileRules::kRows;
using TileRules::kCells;
using TileRules::kDown;
using TileRules::kUp;
using TileRules::Opposite;
using TileRules::Toward;

bool HasTile(int32_t code) { return TileRules::ShapeOf(code) != TileRules::Shape::None; }
int OpenSides(int32_t code, int turn) { return TileRules::OpenSidesAtTurn(TileRules::ShapeOf(code), turn); }

// The board as the game builds it, with each tile's quarter turn drawn the
// first time anything looks at it (the same law as drawing all at once).
class RandomBoard {
 public:
  RandomBoard(const CatalogueEntry& entry, Rng& rng) : m_entry(entry), m_rng(rng) {
    for (int& turn : m_turn) turn = -1;
  }

  bool Joined() {
    const int first = (kRows - 1) * kColumns + m_entry.start;
    const int last = m_entry.end;
    // The source tile's top must be open to the source; then the board's walk.
    if (!(Open(first) & kUp)) return false;
    return TileRules::LastReached(*this, first) == last && (Open(last) & kDown);
  }

  // What TileRules' walk asks of a board.
  bool HasTile(int cell) const { return cell >= 0 && ::HasTile(m_entry.codes[cell]); }
  int Open(int cell) {
    if (m_turn[cell] < 0) m_turn[cell] = static_cast<int>(m_rng.Next() >> 62);
    return OpenSides(m_entry.codes[cell], m_turn[cell]);
  }
  bool IsSource(int cell) const { return cell == (kRows - 1) * kColumns + m_entry.start; }
  bool IsDrain(int cell) const { return cell == m_entry.end; }

 private:
  const CatalogueEntry& m_entry;
  Rng& m_rng;
  int m_turn[kCells];
};

struct ExactWalk {
  const CatalogueEntry& entry;
  double floor;
  double leftOut = 0;
  uint64_t visited = 0;

  // Probability of reaching the drain from `cell`, entered through `side`,
  // given that the walk got here with probability `weight`.
  double From(int cell, int side, double weight) {
    if (weight < floor) {
      leftOut += weight;
      return 0;
    }
    visited |= uint64_t{1} << cell;
    double reached = 0;
    const int32_t code = entry.codes[cell];
    for (int turn = 0; turn < 4; ++turn) {
      const int sides = OpenSides(code, turn);
      if (!(sides & side)) continue;
      const int exit = sides & ~side;
      if (cell == entry.end && exit == kDown) {
        reached += 0.25;
        continue;
      }
      const int next = Toward(cell, exit);
      if (next < 0 || !HasTile(entry.codes[next]) || (visited >> next & 1)) continue;
      reached += 0.25 * From(next, Opposite(exit), weight * 0.25);
    }
    visited &= ~(uint64_t{1} << cell);
    return reached;
  }
};
}  // namespace

long JoinedAtStart::Simulate(const CatalogueEntry& entry, Rng& rng, long trials) {
  long joined = 0;
  for (long t = 0; t < trials; ++t) {
    RandomBoard board(entry, rng);
    joined += board.Joined();
  }
  return joined;
}

double JoinedAtStart::Exact(const CatalogueEntry& entry, double floor, double* leftOut) {
  ExactWalk walk{entry, floor};
  const double p = walk.From((kRows - 1) * kColumns + entry.start, kUp, 1.0);
  if (leftOut) *leftOut += walk.leftOut;
  return p;
}
