#pragma once
// A vertical scroll view: `content` (a child of `viewport`) moves up and down
// under a drag, coasts on after the release and slows down, follows the mouse
// wheel with a short smooth glide, and never leaves its range (the top of the
// content at the top of the viewport, down to its bottom at the viewport's
// bottom). Children of the content that lie wholly out of sight are switched
// off, so a list of a thousand items draws and hit-tests only the visible few.
//
// Layout: the viewport sits at the scroll view's origin, its size is its
// RectMask's; the content's origin is its top edge (a GridLayout on the
// content gives the height, else `contentHeight`). Give the viewport (or the
// view) a raycast target so that drags and the wheel are caught between items.
//
// Lifecycle: Start places the content at the top. Each Update moves it (drag,
// coast or wheel), clamps it and re-culls when it moved or the children
// changed. A press inside the viewport stops a coast or a glide.
#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class ScrollView : public Behaviour {
 public:
  ObjectRef viewport;
  ObjectRef content;
  Vec2 viewportSize{100, 100};  // taken from the viewport's RectMask when it has one
  float contentHeight = 0;      // when the content has no GridLayout
  float decelerationRate = 0.135f;  // share of the coasting speed left after one second
  float wheelStep = 150.f;          // canvas units per wheel notch
  float wheelSmoothTime = 0.08f;    // time constant of the wheel's glide, seconds
  float cullMargin = 0;             // canvas units kept alive beyond each edge

  // 0 shows the top of the content; MaxOffset() its bottom.
  float ScrollOffset() const { return m_offset; }
  float MaxOffset() const;
  // Jumps there (clamped) and stops any motion.
  void SetScrollOffset(float offset);
  float Velocity() const { return m_velocity; }
  bool Moving() const;

  bool HandlesDrag() const override { return true; }
  void Start() override;
  void Update() override;
  void OnBeginDrag(Vec2 canvasPos) override;
  void OnDrag(Vec2 canvasDelta) override;
  void OnEndDrag() override;
  void OnScroll(float wheelSteps) override;
  bool NeedsFrames() const override { return Moving(); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  float ContentHeight() const;
  float ItemHalfHeight(const GameObject* item) const;
  bool PressedInside() const;
  void Apply();

  float m_offset = 0;
  float m_previousOffset = 0;
  float m_velocity = 0;
  float m_wheelTarget = 0;
  bool m_dragging = false;
  bool m_gliding = false;
  float m_appliedOffset = -1;
  size_t m_appliedChildren = 0;
};
