#include "engine/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/InputRouter.h"
#include "engine/ScrollView.h"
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

// The scroll view an object lies in, if any.
ScrollView* ScrollViewOf(GameObject* o) {
  for (; o; o = o->Parent())
    if (auto* view = o->GetBehaviour<ScrollView>()) return view;
  return nullptr;
}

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

std::optional<KeyboardFocus::Stop> KeyboardFocus::StopOf(GameObject& o) const {
  if (o.DestroyPending() || !o.ActiveInHierarchy()) return std::nullopt;
  auto reached = [&](const RectF& r) { return IsSelfOrDescendant(m_router.ReachedAt(Middle(r)), &o); };
  if (auto* s = o.GetBehaviour<Selectable>(); s && s->interactable())
    if (auto target = m_router.TargetOf(o); target && reached(*target))
      return Stop{&o, m_engine.DrawnRectOf(o).value_or(*target), nullptr, nullptr};
  for (auto& b : o.Behaviours()) {
    if (auto* taker = dynamic_cast<KeyTaker*>(b.get()))
      if (auto rect = taker->FocusRect(); rect && reached(*rect)) return Stop{&o, *rect, taker, nullptr};
    if (auto* pressable = dynamic_cast<KeyPressable*>(b.get()))
      if (auto target = m_router.TargetOf(o); target && reached(*target))
        return Stop{&o, m_engine.DrawnRectOf(o).value_or(*target), nullptr, pressable};
  }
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

std::optional<KeyboardFocus::Stop> KeyboardFocus::Toward(const Stop& from, ::Key key,
                                                         const std::vector<Stop>& stops) const {
  const bool rows = key == Key::Up || key == Key::Down;  // to another row, else along this one
  const float sign = key == Key::Up || key == Key::Left ? -1.f : 1.f;
  const Vec2 here = Middle(from.rect);
  struct Way {
    float along, across;
  };
  auto way = [&](const Stop& s) -> std::optional<Way> {
    if (s.object == from.object) return std::nullopt;
    const Vec2 m = Middle(s.rect);
    const float dx = m.x - here.x, dy = m.y - here.y;
    const Way w{sign * (rows ? dy : dx), std::fabs(rows ? dx : dy)};
    if (rows ? w.along <= kRowSlack : (w.along <= 0 || w.across > kRowSlack)) return std::nullopt;
    return w;
  };
  // The nearest row that way first (for Left and Right: this row), then in it
  // the stop nearest across; a tie goes to the first in reading order.
  float nearest = INFINITY;
  for (const Stop& s : stops)
    if (auto w = way(s)) nearest = std::min(nearest, w->along);
  std::optional<Stop> best;
  float bestScore = INFINITY;
  for (const Stop& s : stops) {
    auto w = way(s);
    if (!w || (rows && w->along > nearest + kRowSlack)) continue;
    const float score = rows ? w->across : w->along;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

std::optional<float> KeyboardFocus::ScrollToward(const Stop& from, ::Key key) {
  if (key != Key::Up && key != Key::Down) return std::nullopt;
  ScrollView* view = ScrollViewOf(from.object);
  GameObject* content = view ? static_cast<GameObject*>(view->content) : nullptr;
  GameObject* port = view ? static_cast<GameObject*>(view->viewport) : nullptr;
  if (!content || !port) return std::nullopt;
  GameObject* item = from.object;
  while (item && item->Parent() != content) item = item->Parent();
  if (!item) return std::nullopt;
  // The next row of items that way, in sight or not (the view switches off
  // those wholly out of it).
  const float sign = key == Key::Up ? -1.f : 1.f;
  const float here = Engine::CanvasToScreen(item->Position()).y;
  std::optional<float> step;
  for (GameObject* other : content->Children()) {
    const float along = sign * (Engine::CanvasToScreen(other->Position()).y - here);
    if (along > kRowSlack && (!step || along < *step)) step = along;
  }
  if (!step) return std::nullopt;
  // Scrolled so that the row's items, as tall as this one, are wholly in sight.
  const float portMiddle = Engine::CanvasToScreen(port->Position()).y;
  const RectF next{from.rect.x, from.rect.y + sign * *step, from.rect.w, from.rect.h};
  const float by = key == Key::Down ? next.y + next.h - (portMiddle + view->viewportSize.y / 2)
                                    : next.y - (portMiddle - view->viewportSize.y / 2);
  if (sign * by <= 0) return std::nullopt;  // already in sight: nothing to scroll
  const float before = view->ScrollOffset();
  view->SetScrollOffset(before + by);
  const float moved = view->ScrollOffset() - before;
  if (moved == 0) return std::nullopt;
  return moved;
}

void KeyboardFocus::Key(const KeyPress& key) {
  if (key.ctrl || key.alt) return;  // shortcuts, for whoever listens
  GameObject* focused = m_focused;
  std::optional<Stop> current = focused ? StopOf(*focused) : std::nullopt;
  switch (key.key) {
    case Key::Tab: {
      const std::vector<Stop> stops = Stops();
      if (stops.empty()) return;
      auto at = std::find_if(stops.begin(), stops.end(),
                             [&](const Stop& s) { return current && s.object == current->object; });
      size_t i = 0;
      if (at != stops.end()) {
        const size_t here = static_cast<size_t>(at - stops.begin());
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
      } else if (current->pressable) {
        current->pressable->PressByKey();
      } else if (auto* s = current->object->GetBehaviour<Selectable>()) {
        s->Submit();
      }
      return;
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right: {
      if (current && current->taker) {
        current->taker->OnKey(key);
        FocusOn(*current);
        return;
      }
      const std::vector<Stop> stops = Stops();
      if (!current) {
        // Nothing focused yet: the board where there is one, else the first stop.
        auto taker = std::find_if(stops.begin(), stops.end(), [](const Stop& s) { return s.taker != nullptr; });
        if (taker != stops.end())
          FocusOn(*taker);
        else if (!stops.empty())
          FocusOn(stops.front());
        return;
      }
      std::optional<Stop> next = Toward(*current, key.key, stops);
      // In a scroll view its own next row comes first, scrolled into sight,
      // before anything outside it.
      ScrollView* view = ScrollViewOf(current->object);
      if (view && (!next || ScrollViewOf(next->object) != view))
        if (auto moved = ScrollToward(*current, key.key)) {
          Stop from = *current;
          from.rect.y -= *moved;  // the items went up by that much
          next = Toward(from, key.key, Stops());
        }
      if (next) FocusOn(*next);
      return;
    }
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
