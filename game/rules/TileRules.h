#pragma once
// The rules of the board's tiles, with no engine and no screen: which sides a
// straight or a bent tile opens at an orientation, which orientation lays a
// cell code out as its level was made, and the step of the water's walk from
// one tile to the next. The board's tiles, the level path, the catalogue tool,
// the tests and the benchmarks all ask here, so a rule changes in one place.
//
// Cells are numbered row * kColumns + column, row 0 at the bottom (the drain's
// row), row kRows - 1 at the top (the source's); "up" is toward the source.
// Orientations are degrees counter-clockwise, as the board stores them: a
// multiple of 90 from 0 to 360 once a turn has ended.
#include <cstdint>

namespace TileRules {

constexpr int kColumns = 6;
constexpr int kRows = 8;
constexpr int kCells = kColumns * kRows;

// Sides as bits, so a tile's openings are one small integer.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kUp = 4;
constexpr int kDown = 8;

enum class Shape { None, Line, Bend };

// Cell codes 1 and 2 hold a straight tile, 3 to 6 a bend; anything else none.
Shape ShapeOf(int32_t code);
int Opposite(int side);
// The cell next to `cell` on `side`, or -1 off the board.
int Toward(int cell, int side);

// The two open sides at `angle`. A straight joins LEFT and RIGHT when the
// angle is a multiple of 180 exactly, else UP and DOWN; a bend joins LEFT-DOWN
// at 0, DOWN-RIGHT at 90, RIGHT-UP at 180 and UP-LEFT at 270, read to within a
// degree. Throws std::logic_error("Invalid kind") for Shape::None.
int OpenSides(Shape shape, float angle);
// The same at `quarterTurns` (0 to 3) quarter turns from 0.
int OpenSidesAtTurn(Shape shape, int quarterTurns);

// The sides a cell code joins in its level's solved layout; `onEnd` marks the
// source and drain cells, where a code 1 straight joins UP and DOWN. 0 for a
// code without a tile.
int SolvedSides(int32_t code, bool onEnd);
// The code whose solved layout opens `sides` (the inverse of SolvedSides):
// what a level maker writes into a cell its path crosses. 0 when none does.
int32_t CodeFor(int sides, bool onEnd);
// The first of 0, 90, 180, 270 at which the code's tile opens its solved
// sides (0 for a code without a tile).
float SolvedAngle(int32_t code, bool onEnd);
// How many taps (quarter turns counter-clockwise, 270 going to 360) bring a
// tile from `angle` to open its solved sides: 0 to 3.
int TapsToSolve(int32_t code, bool onEnd, float angle);

// True when two tiles have any pair of facing sides open (down with up, left
// with right), wherever the two lie: the board's looser check that a step of
// the walk joins back.
constexpr bool AnyFacingOpen(int a, int b) {
  return ((a & kDown) && (b & kUp)) || ((a & kUp) && (b & kDown)) || ((a & kLeft) && (b & kRight)) ||
         ((a & kRight) && (b & kLeft));
}

// The water's next tile after `cell`, entered from `previous` (-1 for none),
// or -1 where the walk ends. Sides are tried left, right, up, down; a side
// counts when it is open and the neighbour there faces back, except the top of
// the source tile and the bottom of the drain tile, which count when open. The
// neighbour is skipped when it is `previous`: a missing neighbour (-1) above
// the source is then skipped too, since the walk starts with no previous.
//
// `Board` answers HasTile(cell), Open(cell) (the open sides of a cell that
// holds a tile), IsSource(cell) and IsDrain(cell); they are asked in the same
// order on every call, which keeps a board that draws turns lazily
// reproducible.
template <class Board>
int NextCell(Board& board, int cell, int previous) {
  auto neighbour = [&](int side) {
    const int other = Toward(cell, side);
    return other >= 0 && board.HasTile(other) ? other : -1;
  };
  auto facesBack = [&](int side) {
    const int other = Toward(cell, side);
    return other >= 0 && board.HasTile(other) && (board.Open(other) & Opposite(side));
  };
  if ((board.Open(cell) & kLeft) && facesBack(kLeft) && neighbour(kLeft) != previous) return neighbour(kLeft);
  if ((board.Open(cell) & kRight) && facesBack(kRight) && neighbour(kRight) != previous) return neighbour(kRight);
  if ((board.Open(cell) & kUp) && (board.IsSource(cell) || facesBack(kUp)) && neighbour(kUp) != previous)
    return neighbour(kUp);
  if ((board.Open(cell) & kDown) && (board.IsDrain(cell) || facesBack(kDown)) && neighbour(kDown) != previous)
    return neighbour(kDown);
  return -1;
}

// The last tile the water reaches walking from `from`, entered from
// `previous` (-1 at the source): NextCell while the next tile joins back.
// Every tile opens two sides, so the walk cannot come round again; the bound
// is only a guard.
template <class Board>
int LastReached(Board& board, int from, int previous = -1) {
  int current = from;
  for (int steps = 0; steps < kCells; ++steps) {
    const int next = NextCell(board, current, previous);
    if (next < 0) break;
    const int nextOpen = board.Open(next);
    if (!AnyFacingOpen(nextOpen, board.Open(current))) break;
    previous = current;
    current = next;
  }
  return current;
}

}  // namespace TileRules
