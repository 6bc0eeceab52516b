#pragma once
// Marks the root of a UI tree. Its children's positions are canvas units
// relative to the canvas centre, y up (720 x 1280). Canvases draw after the
// world in ascending sortingOrder, then creation order.
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
};

// Clips drawing and hit testing of its object's descendants to its rectangle
// (size in canvas units, centred on the object).
// Scene dumps show the rectangle as "clip".
class RectMask : public Behaviour {
 public:
  Vec2 size{100, 100};
  // The clip on the screen, canvas units (origin top-left, y down).
  RectF ScreenRect() const;
  void DumpFields(nlohmann::json& out) const override;
};
