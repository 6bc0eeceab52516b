#pragma once
// The touch target of a control: the box a press reaches it in. A fingertip
// is about 48 dp across, 96 canvas units on the 720-unit-wide canvas, so a
// control drawn smaller reaches that far around its centre; the box is slid
// back onto the canvas where it would stick out over an edge (a button drawn
// at the very top still gets its full height, further down).
#include "engine/Math.h"

constexpr float kMinTouchTarget = 96.f;  // canvas units

// `drawn` grown to at least kMinTouchTarget each way, kept on the canvas.
RectF TouchTarget(const RectF& drawn);
