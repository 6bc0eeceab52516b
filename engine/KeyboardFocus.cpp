/*
 * Works out the focusable stops from the live scene whenever a key needs them, so what lasts
 * between calls is just a reference to the focused object and one to the frame. Key resolves the
 * remembered object through StopOf, then moves to another stop, presses the control or hands the
 * key to its taker; FocusOn records the new stop and ShowFrame displays it. Follow repeats the
 * StopOf test while the frame is shown and drops the focus when it fails. PointerPressed hides the
 * frame but keeps the focus, so a later Tab continues from the same stop.
 */
#include "engine/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/InputRouter.h"
#include "engine/Selectable.h"

namespace {
constexpr float kRowSlack = 24.f;  // canvas units: centres this close in height read as one row
constexpr float kFrameGap = 6.f;   // between the stop and the frame
constexpr float kFrameLine = 5.f;  // the frame's bright line
constexpr float kFrameEdge = 2.f;  // the dark edge on either side of it
constexpr int kFrameCanvasOrder = 1 << 20;

// Counts the object itself, so a press that lands on a child still reaches its stop. A null `o`
// gives false.
bool IsSelfOrDescendant(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

Vec2 Middle(const RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// A box's outline `width` wide, drawn just outside `r`.
void Outline(Renderer& renderer, const RectF& r, float width, Color c) {
  // The top and bottom strips cover the corners and the side strips span only the height of `r`.
  // Nothing is painted twice, which would show with a translucent colour.
  renderer.DrawRect({r.x - width, r.y - width, r.w + 2 * width, width}, c);
  renderer.DrawRect({r.x - width, r.y + r.h, r.w + 2 * width, width}, c);
  renderer.DrawRect({r.x - width, r.y, width, r.h}, c);
  renderer.DrawRect({r.x + r.w, r.y, width, r.h}, c);
}

RectF Grown(const RectF& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
}  // namespace

void FocusFrame::Draw(Renderer& renderer) {
  if (!shown) return;
  const Color dark{0.08f, 0.06f, 0.12f, 0.9f};
  const RectF inner = Grown(rect, kFrameGap);
  Outline(renderer, inner, kFrameEdge, dark);
  Outline(renderer, Grown(inner, kFrameEdge), kFrameLine, Color::Hex(0xffd54a));
  Outline(renderer, Grown(inner, kFrameEdge + kFrameLine), kFrameEdge, dark);
}

std::optional<RectF> FocusFrame::DrawnRect() const {
  if (!shown) return std::nullopt;
  // The outer edge of what Draw paints: 6 + 2 * 2 + 5 = 15 units on each side. Change the two
  // together.
  return Grown(rect, kFrameGap + 2 * kFrameEdge + kFrameLine);
}

void FocusFrame::DumpFields(nlohmann::json& out) const {
  out["shown"] = shown;
  if (GameObject* o = focused) out["focus"] = o->Path();
}

// A control is tried before a taker, so an object that is both gets pressed while its Selectable
// passes the test. Reach is tested at the middle of the target, but the frame goes around the
// drawn box when there is one.
std::optional<KeyboardFocus::Stop> KeyboardFocus::StopOf(GameObject& o) const {
  if (o.DestroyPending() || !o.ActiveInHierarchy()) return std::nullopt;
  auto reached = [&](const RectF& r) { return IsSelfOrDescendant(m_router.ReachedAt(Middle(r)), &o); };
  if (auto* s = o.GetBehaviour<Selectable>(); s && s->interactable())
    if (auto target = m_router.TargetOf(o); target && reached(*target))
      return Stop{&o, m_engine.DrawnRectOf(o).value_or(*target), nullptr};
  for (auto& b : o.Behaviours())
    if (auto* taker = dynamic_cast<KeyTaker*>(b.get()))
      if (auto rect = taker->FocusRect(); rect && reached(*rect)) return Stop{&o, *rect, taker};
  return std::nullopt;
}

std::vector<KeyboardFocus::Stop> KeyboardFocus::Stops() const {
  std::vector<Stop> stops;
  for (auto& o : m_engine.Objects())
    if (auto stop = StopOf(*o)) stops.push_back(*stop);
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    const Vec2 ma = Middle(a.rect), mb = Middle(b.rect);
    if (std::fabs(ma.y - mb.y) > kRowSlack) return ma.y < mb.y;
    return ma.x < mb.x;
  });
  return stops;
}

void KeyboardFocus::ShowFrame(const RectF& rect) {
  FocusFrame* frame = m_frame;
  if (!frame) {
    GameObject* o = m_engine.CreateObject("FocusFrame");
    o->AddBehaviour<Canvas>()->sortingOrder = kFrameCanvasOrder;
    frame = o->AddBehaviour<FocusFrame>();
    m_frame = frame;
  }
  frame->focused = m_focused;
  frame->rect = rect;
  frame->shown = true;
}

void KeyboardFocus::FocusOn(const Stop& stop) {
  // A taker's frame may have moved since its stop was found (it just took a key).
  m_focused = stop.object;
  ShowFrame(stop.taker ? stop.taker->FocusRect().value_or(stop.rect) : stop.rect);
}

void KeyboardFocus::Key(const KeyPress& key) {
  if (key.ctrl || key.alt) return;  // shortcuts, for whoever listens
  GameObject* focused = m_focused;
  // Tested again for each key, because the object may have been disabled, covered or destroyed
  // since it took the focus.
  std::optional<Stop> current = focused ? StopOf(*focused) : std::nullopt;
  switch (key.key) {
    case Key::Tab: {
      const std::vector<Stop> stops = Stops();
      if (stops.empty()) return;
      // Without a current stop nothing matches: Tab then starts at the first stop and Shift+Tab at
      // the last.
      auto at = std::find_if(stops.begin(), stops.end(),
                             [&](const Stop& s) { return current && s.object == current->object; });
      size_t i = 0;
      if (at != stops.end()) {
        const size_t here = static_cast<size_t>(at - stops.begin());
        // Adding the size first keeps the unsigned index from wrapping below zero: back from stop
        // 0 of 4 is (0 + 4 - 1) % 4 = 3, and forward from 3 is 4 % 4 = 0.
        i = key.shift ? (here + stops.size() - 1) % stops.size() : (here + 1) % stops.size();
      } else if (key.shift) {
        i = stops.size() - 1;
      }
      FocusOn(stops[i]);
      return;
    }
    case Key::Enter:
    case Key::Space:
      if (!current) return;
      if (current->taker) {
        current->taker->OnKey(key);
        FocusOn(*current);
      } else if (auto* s = current->object->GetBehaviour<Selectable>()) {
        s->Submit();
      }
      return;
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
      if (current && current->taker) {
        current->taker->OnKey(key);
        FocusOn(*current);
        return;
      }
      // No taker has the focus, so this arrow only brings the focus to the first one in reading
      // order. It is not passed on; the next arrow is the first the taker receives.
      for (const Stop& s : Stops())
        if (s.taker) {
          FocusOn(s);
          return;
        }
      return;
    default: return;
  }
}

void KeyboardFocus::PointerPressed() {
  if (FocusFrame* frame = m_frame) frame->shown = false;
}

void KeyboardFocus::Follow() {
  FocusFrame* frame = m_frame;
  if (!frame || !frame->shown) return;
  GameObject* focused = m_focused;
  std::optional<Stop> current = focused ? StopOf(*focused) : std::nullopt;
  if (!current) {
    frame->shown = false;  // gone, or covered by a dialog: the next Tab starts afresh
    m_focused = nullptr;
    return;
  }
  frame->rect = current->rect;  // a taker's stop is where its frame goes now
}
