#include "tools/levels/JoinedAtStart.h"

namespace {
constexpr int kColumns = 6;
constexpr int kRows = 8;
constexpr int kCells = kColumns * kRows;
constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

bool IsLine(int32_t code) { return code == 1 || code == 2; }
bool HasTile(int32_t code) { return code >= 1 && code <= 6; }

// Open sides of a tile at quarter turn n (angle 90 n), as the board reads them:
// a straight joins LEFT-RIGHT at 0 and 180 degrees and UP-DOWN otherwise; a bend
// joins LEFT-DOWN at 0, DOWN-RIGHT at 90, RIGHT-UP at 180, UP-LEFT at 270.
int OpenSides(int32_t code, int turn) {
  if (IsLine(code)) return turn % 2 == 0 ? (kLeft | kRight) : (kUp | kDown);
  static constexpr int kBend[4] = {kLeft | kDown, kDown | kRight, kRight | kUp, kUp | kLeft};
  return kBend[turn];
}

int Opposite(int side) {
  return side == kLeft ? kRight : side == kRight ? kLeft : side == kUp ? kDown : kUp;
}

int Toward(int cell, int side) {
  const int row = cell / kColumns, column = cell % kColumns;
  if (side == kLeft) return column > 0 ? cell - 1 : -1;
  if (side == kRight) return column < kColumns - 1 ? cell + 1 : -1;
  if (side == kUp) return row < kRows - 1 ? cell + kColumns : -1;
  return row > 0 ? cell - kColumns : -1;
}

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
    if (!UpLinked(first, first)) return false;
    // GetLast(first, none): follow Next while the next tile is joined to this one.
    int current = first, previous = -1;
    for (int steps = 0; steps <= kCells; ++steps) {
      const int next = Next(current, previous, first, last);
      if (next < 0 || !LinkedWith(next, current)) break;
      previous = current;
      current = next;
    }
    return current == last && (Open(last) & kDown);
  }

 private:
  int Open(int cell) {
    if (m_turn[cell] < 0) m_turn[cell] = static_cast<int>(m_rng.Next() >> 62);
    return OpenSides(m_entry.codes[cell], m_turn[cell]);
  }
  bool Tile(int cell) const { return cell >= 0 && HasTile(m_entry.codes[cell]); }
  // The neighbour on `side` exists and its facing side is open.
  bool NeighbourLinkable(int cell, int side) {
    const int other = Toward(cell, side);
    return Tile(other) && (Open(other) & Opposite(side));
  }
  bool UpLinked(int cell, int first) { return (Open(cell) & kUp) && (cell == first || NeighbourLinkable(cell, kUp)); }
  bool DownLinked(int cell, int last) { return (Open(cell) & kDown) && (cell == last || NeighbourLinkable(cell, kDown)); }
  // Any pair of facing sides open, wherever the two tiles lie.
  bool LinkedWith(int a, int b) {
    const int sa = Open(a), sb = Open(b);
    return ((sa & kDown) && (sb & kUp)) || ((sa & kUp) && (sb & kDown)) || ((sa & kLeft) && (sb & kRight)) ||
           ((sa & kRight) && (sb & kLeft));
  }
  int Neighbour(int cell, int side) const {
    const int other = Toward(cell, side);
    return Tile(other) ? other : -1;
  }
  // Left, right, up, down, in that order; `previous` is excluded by identity,
  // so a missing neighbour above the source equals a missing previous tile.
  int Next(int cell, int previous, int first, int last) {
    if ((Open(cell) & kLeft) && NeighbourLinkable(cell, kLeft) && Neighbour(cell, kLeft) != previous)
      return Neighbour(cell, kLeft);
    if ((Open(cell) & kRight) && NeighbourLinkable(cell, kRight) && Neighbour(cell, kRight) != previous)
      return Neighbour(cell, kRight);
    if (UpLinked(cell, first) && Neighbour(cell, kUp) != previous) return Neighbour(cell, kUp);
    if (DownLinked(cell, last) && Neighbour(cell, kDown) != previous) return Neighbour(cell, kDown);
    return -1;
  }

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
