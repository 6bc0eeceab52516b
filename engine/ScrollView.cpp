/*
 * Keeps one number, the scroll offset, and places the content and switches its children on or off
 * from it. Drag and wheel events change the offset or set a target, Update advances a coast or a
 * glide and clamps the result, and Apply carries it over to the scene. Velocity and glide exclude
 * each other: whatever starts one clears the other.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GridLayout.h"
#include "engine/Image.h"

namespace {
constexpr float kStopSpeed = 1.f;       // canvas units per second: a coast below this has ended
constexpr float kGlideSettled = 0.5f;   // canvas units from the wheel's target
}  // namespace

float ScrollView::ContentHeight() const {
  if (content)
    if (auto* grid = content->GetBehaviour<GridLayout>()) return grid->ContentSize().y;
  return contentHeight;
}

// A 1000 unit content in a 400 unit viewport scrolls from 0 to 600; content shorter than the
// viewport gives 0 and stays put.
float ScrollView::MaxOffset() const { return std::max(0.f, ContentHeight() - viewportSize.y); }

bool ScrollView::Moving() const { return m_gliding || (!m_dragging && std::fabs(m_velocity) > kStopSpeed); }

void ScrollView::SetScrollOffset(float offset) {
  m_offset = m_previousOffset = std::clamp(offset, 0.f, MaxOffset());
  m_velocity = 0;
  m_gliding = false;
  Apply();
}

void ScrollView::Start() {
  if (viewport)
    if (auto* mask = viewport->GetBehaviour<RectMask>()) viewportSize = mask->size;
  // The size above and the grid's arrangement have to come first: the clamp needs the viewport
  // height, and culling reads the children's positions.
  if (content)
    if (auto* grid = content->GetBehaviour<GridLayout>()) grid->ArrangeIfChanged();
  SetScrollOffset(m_offset);
}

// Reads the pointer itself instead of waiting for an event, so a press that lands on an item
// inside the viewport stops the motion too.
bool ScrollView::PressedInside() const {
  const PointerState& p = Engine::Current().Pointer();
  if (!p.held) return false;
  Vec2 c = Engine::CanvasToScreen(viewport ? viewport->Position() : gameObject().Position());
  RectF r{c.x - viewportSize.x / 2, c.y - viewportSize.y / 2, viewportSize.x, viewportSize.y};
  return r.Contains(p.position);
}

void ScrollView::Update() {
  Engine& e = Engine::Current();
  // The floor keeps the speed calculation below from dividing by zero.
  const float dt = std::max(e.DeltaTime(), 1e-4f);
  if (content)
    if (auto* grid = content->GetBehaviour<GridLayout>()) grid->ArrangeIfChanged();
  const float max = MaxOffset();

  if (m_dragging) {
    // The finger's speed, smoothed over the last frames, is what a release throws.
    float now = (m_offset - m_previousOffset) / dt;
    // At 60 frames a second about a sixth of the difference is taken per frame. A finger that
    // rests before lifting feeds in zeros, so the throw fades.
    m_velocity += (now - m_velocity) * std::min(1.f, dt * 10.f);
  } else if (PressedInside()) {
    m_velocity = 0;
    m_gliding = false;
  } else if (m_gliding) {
    // The exponential makes the glide independent of the frame rate: with 0.08 s, a 16 ms frame
    // covers about 18% of what is left.
    m_offset += (m_wheelTarget - m_offset) * (1.f - std::exp(-dt / wheelSmoothTime));
    if (std::fabs(m_wheelTarget - m_offset) < kGlideSettled) {
      m_offset = m_wheelTarget;
      m_gliding = false;
    }
  } else if (std::fabs(m_velocity) > kStopSpeed) {
    m_offset += m_velocity * dt;
    m_velocity *= std::pow(decelerationRate, dt);
    if (m_offset <= 0 || m_offset >= max) m_velocity = 0;
  } else {
    m_velocity = 0;
  }
  m_offset = std::clamp(m_offset, 0.f, max);
  m_previousOffset = m_offset;
  Apply();
}

void ScrollView::OnBeginDrag(Vec2) {
  m_dragging = true;
  m_gliding = false;
  m_velocity = 0;
}

void ScrollView::OnDrag(Vec2 canvasDelta) {
  // The canvas delta points down; the offset grows as the content moves up.
  m_offset = std::clamp(m_offset - canvasDelta.y, 0.f, MaxOffset());
  Apply();
}

void ScrollView::OnEndDrag() {
  m_dragging = false;
  if (m_offset <= 0 || m_offset >= MaxOffset()) m_velocity = 0;
}

void ScrollView::OnScroll(float wheelSteps) {
  // A notch away from the user shows what lies above.
  float from = m_gliding ? m_wheelTarget : m_offset;
  m_wheelTarget = std::clamp(from - wheelSteps * wheelStep, 0.f, MaxOffset());
  m_gliding = m_wheelTarget != m_offset;
  m_velocity = 0;
  Engine::Current().MarkDirty();
}

float ScrollView::ItemHalfHeight(const GameObject* item) const {
  if (auto* grid = content->GetBehaviour<GridLayout>()) return grid->cellSize.y / 2;
  if (auto* image = item->GetBehaviour<Image>()) return image->size().y / 2;
  return 0;
}

void ScrollView::Apply() {
  if (!content) return;
  const auto& items = content->Children();
  // The applied offset starts at -1, which no clamped offset equals, so the first call always gets
  // through.
  if (m_offset == m_appliedOffset && items.size() == m_appliedChildren) return;
  m_appliedOffset = m_offset;
  m_appliedChildren = items.size();
  Vec3 p = content->LocalPosition();
  const float top = viewportSize.y / 2;
  content->SetLocalPosition({p.x, top + m_offset, p.z});
  const float edge = top + cullMargin;
  for (GameObject* item : items) {
    float y = top + m_offset + item->LocalPosition().y;
    float half = ItemHalfHeight(item);
    // With a viewport height of 400 and no margin, edge is 200. An item spanning 100 to 200 is
    // seen; one whose top just touches -200 is not.
    bool seen = y - half < edge && y + half > -edge;
    if (item->ActiveSelf() != seen) item->SetActive(seen);
  }
  Engine::Current().MarkDirty();
}

void ScrollView::DumpFields(nlohmann::json& out) const {
  out["scrollOffset"] = m_offset;
  out["maxOffset"] = MaxOffset();
}
