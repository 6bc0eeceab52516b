#pragma once
// How the game screen shows its board: the camera's view is fitted so that the
// source band, the board and the drain band, with the valve turning on a
// source in the last column, lie whole in the part of the screen the game
// screen gives it (all but the banner's strip).
// Only the view changes: the board stays at the origin, unscaled, so every
// board-local and world position keeps the cell formula, and the camera still
// rests at the origin for the scene slides.
#include "engine/Math.h"

class Camera;

namespace BoardView {

// The board's plate, 6 x 8 cells of 1.2, centred on the origin.
inline constexpr Vec2 kBoardSize{7.2f, 9.6f};
// The source above the top row and the drain below the bottom row, a cell wide.
inline constexpr Vec2 kMarkerSize{1.2f, 1.6f};
// The valve, mounted on the source at this offset from its centre.
inline constexpr Vec2 kValveOffset{0.38f, -0.42f};
inline constexpr float kValveSize = 0.62f;

// What must be seen whole, world units (y up; x, y are the lower left corner).
RectF Content();
// Points the camera's view at `area` (canvas units, origin top-left), tall
// enough for Content() across and down, with the origin in its middle.
void Fit(Camera& camera, const RectF& area);

}  // namespace BoardView
