#include "engine/TouchTarget.h"

#include <algorithm>

#include "engine/Engine.h"

namespace {
// One side of the box: [start, start + length) grown to `least`, kept in
// [0, limit) when it fits.
void Grow(float& start, float& length, float least, float limit) {
  if (length >= least) return;
  start -= (least - length) / 2;
  length = least;
  start = std::clamp(start, 0.f, std::max(0.f, limit - length));
}
}  // namespace

RectF TouchTarget(const RectF& drawn) {
  RectF r = drawn;
  Grow(r.x, r.w, kMinTouchTarget, Engine::kCanvasWidth);
  Grow(r.y, r.h, kMinTouchTarget, Engine::kCanvasHeight);
  return r;
}
