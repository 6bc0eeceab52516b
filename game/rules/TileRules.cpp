/*
 * Converts between three views of a tile: its cell code, its angle and the side bits it opens.
 * OpenSides is the one place that reads an angle; SolvedAngle and TapsToSolve try quarter turns
 * through it until the sides match those SolvedSides gives for the code. Both turn away codes
 * without a tile first, because OpenSides throws for Shape::None.
 */
#include "game/rules/TileRules.h"

#include <cmath>
#include <stdexcept>

namespace TileRules {

namespace {
// Shortest signed difference on the circle, in (-180, 180].
float CircleDiff(float a, float b) {
  // Angles either side of the wrap come out close: 359 against 0 leaves 359, which becomes -1, and
  // 360 against 0 leaves 0.
  float d = std::fmod(a - b, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
bool Near(float a, float target) { return std::fabs(CircleDiff(a, target)) < 1.f; }
}  // namespace

Shape ShapeOf(int32_t code) {
  if (code == 1 || code == 2) return Shape::Line;
  if (code >= 3 && code <= 6) return Shape::Bend;
  return Shape::None;
}

int Opposite(int side) {
  switch (side) {
    case kLeft: return kRight;
    case kRight: return kLeft;
    case kUp: return kDown;
    default: return kUp;
  }
}

int Toward(int cell, int side) {
  const int row = cell / kColumns, column = cell % kColumns;
  switch (side) {
    // The column check stops a step from wrapping into another row: cell 5 ends row 0, so its
    // right is -1, not cell 6.
    case kLeft: return column > 0 ? cell - 1 : -1;
    case kRight: return column < kColumns - 1 ? cell + 1 : -1;
    case kUp: return row < kRows - 1 ? cell + kColumns : -1;
    default: return row > 0 ? cell - kColumns : -1;
  }
}

int OpenSides(Shape shape, float angle) {
  if (shape == Shape::Line) return std::fmod(angle, 180.f) == 0.f ? (kLeft | kRight) : (kUp | kDown);
  if (shape == Shape::Bend) {
    const bool left = Near(angle, 0.f) || Near(angle, 270.f);
    const bool down = Near(angle, 0.f) || Near(angle, 90.f);
    return (left ? kLeft : kRight) | (down ? kDown : kUp);
  }
  throw std::logic_error("Invalid kind");
}

int OpenSidesAtTurn(Shape shape, int quarterTurns) { return OpenSides(shape, 90.f * static_cast<float>(quarterTurns)); }

int SolvedSides(int32_t code, bool onEnd) {
  switch (code) {
    case 1: return onEnd ? (kUp | kDown) : (kLeft | kRight);
    case 2: return kUp | kDown;
    case 3: return kDown | kRight;
    case 4: return kUp | kRight;
    case 5: return kUp | kLeft;
    case 6: return kDown | kLeft;
    default: return 0;
  }
}

int32_t CodeFor(int sides, bool onEnd) {
  // The lowest code wins: on an end cell codes 1 and 2 both join up and down, so 1 is returned.
  for (int32_t code = 1; code <= 6; ++code)
    if (SolvedSides(code, onEnd) == sides) return code;
  return 0;
}

float SolvedAngle(int32_t code, bool onEnd) {
  const Shape shape = ShapeOf(code);
  if (shape == Shape::None) return 0.f;
  const int wanted = SolvedSides(code, onEnd);
  // Code 3 wants down and right: turn 0 opens left and down, turn 1 matches, so the answer is 90.
  for (int turn = 0; turn < 4; ++turn)
    if (OpenSidesAtTurn(shape, turn) == wanted) return 90.f * static_cast<float>(turn);
  return 0.f;  // every code's solved sides are one of its shape's four
}

int TapsToSolve(int32_t code, bool onEnd, float angle) {
  const Shape shape = ShapeOf(code);
  if (shape == Shape::None) return 0;
  const int wanted = SolvedSides(code, onEnd);
  // Code 5 wants up and left, open at 270: from 90 the loop passes 180 and returns 2 taps.
  for (int taps = 0; taps < 4; ++taps) {
    if (OpenSides(shape, angle) == wanted) return taps;
    angle += 90.f;
    while (angle > 360.f) angle -= 360.f;
  }
  return 0;
}

}  // namespace TileRules
