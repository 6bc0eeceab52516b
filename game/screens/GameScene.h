#pragma once
// The game screen ("Game"): the top bar (back, the level number, the moves,
// undo, restart and hint), the camera fitted to the board between the bar and
// the banner's strip, the backdrop, the board's plate, the source with its
// valve, the drain, the water, and the party with its tools, which starts the
// level at its Start.
#include "engine/Math.h"

namespace GameScene {

// The bar across the top of the screen, canvas units.
inline constexpr float kBarHeight = 112;
// A tool button: its picture, and the larger square that takes a touch.
inline constexpr float kToolDiameter = 84;
inline constexpr float kToolTarget = 96;

void Build();

}  // namespace GameScene
