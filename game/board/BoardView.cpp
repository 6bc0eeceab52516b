#include "game/board/BoardView.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "game/board/Pipe.h"

namespace BoardView {

RectF Content() {
  const float halfWidth = kBoardSize.x / 2, top = kBoardSize.y / 2 + kMarkerSize.y;
  // The valve turns: its picture's corners sweep a circle around its centre.
  const float valveReach = kValveSize / 2 * std::sqrt(2.f);
  const float right = std::max(halfWidth, Pipe::GetContinuousX(5) + kValveOffset.x + valveReach);
  return {-halfWidth, -top, right + halfWidth, 2 * top};
}

void Fit(Camera& camera, const RectF& area) {
  const RectF c = Content();
  // The camera rests at the origin: what it must show reaches this far from it.
  const float reachX = std::max(-c.x, c.x + c.w), reachY = std::max(-c.y, c.y + c.h);
  camera.viewArea = area;
  camera.viewHeight = std::max(2 * reachY, 2 * reachX * area.h / area.w);
}

}  // namespace BoardView
