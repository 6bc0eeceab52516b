#pragma once
// One piece of what the ad overlay draws (a banner, the full-screen ad, a
// banner's page) as an object of its own, so that a scene dump shows what
// covers which part of the screen.
//
// Lifecycle: the overlay makes a child object carrying one of these when the
// piece comes on screen and destroys it when the piece goes; the overlay does
// the drawing, this only reports the rectangle. Main thread only.
#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Drawable.h"

class AdOverlayPiece : public Behaviour {
 public:
  explicit AdOverlayPiece(RectF screenRect) : rect(screenRect) {}

  RectF rect;  // canvas units, origin top-left

  void DumpFields(nlohmann::json& out) const override { DumpRect(out, "rect", rect); }
};
