/*
 * Keeps two lists sorted by object creation, drawables and canvas objects, beside a map from each
 * object to its parts, and turns them into the frame's draw order on request. Add and RemoveObject
 * are what change these three, and they must stay in step: an object in either list has its entry
 * in the map. DrawOrder first gathers and sorts the world drawables, then walks each shown
 * canvas's object tree for the UI ones, handing clips down on the way.
 */
#include "engine/RenderList.h"

#include <algorithm>
#include <cstdint>

#include "engine/Canvas.h"
#include "engine/Drawable.h"
#include "engine/GameObject.h"

namespace {
bool Shown(const GameObject& o) { return !o.DestroyPending() && o.ActiveInHierarchy(); }

// Behaviours can be added to an older object later: keep creation order of the objects.
template <class T, class Serial>
void InsertByCreation(std::vector<T>& list, T item, const GameObject& object, Serial serialOf) {
  // The upper bound lands after entries of equal serial, so drawables of one object sit side by
  // side in the order they were added. RemoveObject relies on that unbroken run.
  auto at = std::upper_bound(list.begin(), list.end(), object.Serial(),
                             [&](uint64_t s, const T& x) { return s < serialOf(x); });
  list.insert(at, std::move(item));
}
}  // namespace

void RenderList::Add(Behaviour& behaviour) {
  GameObject& o = behaviour.gameObject();
  if (auto* d = dynamic_cast<Drawable*>(&behaviour)) {
    m_parts[&o].drawables.push_back(d);
    InsertByCreation(m_drawables, Entry{d, &o}, o, [](const Entry& e) { return e.object->Serial(); });
  }
  if (auto* c = dynamic_cast<Canvas*>(&behaviour)) {
    ObjectParts& parts = m_parts[&o];
    // A second canvas on the same object changes nothing; listing the object again would draw its
    // whole tree twice.
    if (!parts.canvas) {
      parts.canvas = c;
      InsertByCreation(m_canvasObjects, &o, o, [](const GameObject* x) { return x->Serial(); });
    }
  }
  if (auto* m = dynamic_cast<RectMask*>(&behaviour)) {
    ObjectParts& parts = m_parts[&o];
    if (!parts.mask) parts.mask = m;
  }
}

// The object must still be alive here, since its serial and those reached through the list's
// entries are read.
void RenderList::RemoveObject(const GameObject& object) {
  auto parts = m_parts.find(&object);
  if (parts == m_parts.end()) return;
  const uint64_t serial = object.Serial();
  if (!parts->second.drawables.empty()) {
    auto first = std::lower_bound(m_drawables.begin(), m_drawables.end(), serial,
                                  [](const Entry& e, uint64_t s) { return e.object->Serial() < s; });
    auto last = std::find_if(first, m_drawables.end(), [&](const Entry& e) { return e.object != &object; });
    m_drawables.erase(first, last);
  }
  if (parts->second.canvas) std::erase(m_canvasObjects, &object);
  m_parts.erase(parts);
}

const std::vector<Drawable*>& RenderList::DrawablesOf(const GameObject& object) const {
  // Static, so the returned reference stays valid for an object that has no parts.
  static const std::vector<Drawable*> kNone;
  auto parts = m_parts.find(&object);
  return parts == m_parts.end() ? kNone : parts->second.drawables;
}

// The clip is passed by value: a mask narrows it for its own object's drawables and everything
// below, while siblings keep the parent's clip. An inactive or destroy-pending object ends the
// walk for its whole subtree.
void RenderList::CollectUI(const GameObject& o, std::optional<RectF> clip, std::vector<UIItem>& out) const {
  if (!o.ActiveSelf() || o.DestroyPending()) return;
  auto parts = m_parts.find(&o);
  if (parts != m_parts.end()) {
    if (RectMask* mask = parts->second.mask) {
      RectF r = mask->ScreenRect();
      clip = clip ? clip->Intersect(r) : r;
    }
    for (Drawable* d : parts->second.drawables)
      if (d->IsUI()) out.push_back({d, clip});
  }
  for (const GameObject* c : o.Children()) CollectUI(*c, clip, out);
}

std::vector<RenderList::UIItem> RenderList::UIInDrawOrder() const {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* o : m_canvasObjects)
    if (Shown(*o)) canvases.push_back({m_parts.at(o).canvas->sortingOrder, o});
  // Only the sorting order is compared, so the stable sort leaves canvases of equal order in
  // creation order.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<UIItem> items;
  for (auto& [order, o] : canvases) CollectUI(*o, std::nullopt, items);
  return items;
}

bool RenderList::AnyAnimating() const {
  for (const Entry& e : m_drawables)
    if (e.drawable->Animating() && e.object->ActiveInHierarchy()) return true;
  return false;
}

float RenderList::AnimatingRate(float fullRate) const {
  float rate = 0;
  for (const Entry& e : m_drawables)
    if (e.drawable->Animating() && e.object->ActiveInHierarchy()) {
      const float calm = e.drawable->CalmFrameRate();
      // With a full rate of 60, calm rates of 10 and 20 give 20; a rate of 90 is capped to 60, and
      // one of 0 asks for the full 60.
      rate = std::max(rate, calm > 0 ? std::min(calm, fullRate) : fullRate);
    }
  return rate;
}

void RenderList::CollectWorld(std::vector<DrawItem>& out) const {
  struct Item {
    Drawable* d;
    float z;
    uint64_t serial;
  };
  std::vector<Item> world;
  world.reserve(m_drawables.size());
  for (const Entry& e : m_drawables)
    if (!e.drawable->IsUI() && Shown(*e.object))
      world.push_back({e.drawable, e.object->Position().z, e.object->Serial()});
  // Drawables of one object with equal sorting order tie on all three keys; the stable sort keeps
  // them in the order added.
  std::stable_sort(world.begin(), world.end(), [](const Item& a, const Item& b) {
    if (a.d->sortingOrder != b.d->sortingOrder) return a.d->sortingOrder < b.d->sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.serial < b.serial;
  });
  for (auto& it : world) out.push_back({it.d, std::nullopt});
}

void RenderList::DrawOrder(std::vector<DrawItem>& out) const {
  out.clear();
  CollectWorld(out);
  for (auto& item : UIInDrawOrder()) {
    if (item.clip) {
      RectF rect = item.drawable->ScreenRect();
      // A rectangle without width can't show that the drawable is out of view, so it is kept.
      if (rect.w > 0 && !rect.Overlaps(*item.clip)) continue;  // scrolled out of view
    }
    out.push_back(item);
  }
}
