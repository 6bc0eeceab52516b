/*
 * Caches the pixels below a drawable that keeps changing. Update shifts the change lists by one
 * frame and drops spoiled layers, Serving looks for a layer that covers an area, Plan compares the
 * two lists to pick a top, and Keep allocates the layer. Group indices hold for one frame only, so
 * groups are matched across frames by key.
 */
#include "engine/StillLayers.h"

#include <algorithm>

namespace {
StillLayers::Key KeyOf(const DrawGroup& g) { return {g.key, g.part}; }

int Find(const FrameCommands& frame, const StillLayers::Key& key) {
  for (size_t i = 0; i < frame.groups.size(); ++i)
    if (KeyOf(frame.groups[i]) == key) return static_cast<int>(i);
  return -1;
}
}  // namespace

void StillLayers::Clear() {
  m_layers.clear();
  m_changes.clear();
  m_lastChanges.clear();
}

long long StillLayers::Pixels() const {
  long long sum = 0;
  for (const Layer& l : m_layers) sum += l.area.Area();
  return sum;
}

void StillLayers::Update(const std::vector<Change>& changes, const FrameCommands& next, const FrameCommands& shown) {
  std::swap(m_lastChanges, m_changes);
  m_changes.clear();
  for (const Change& c : changes) {
    Seen s{c.rect, c.next, {}};
    if (c.next >= 0) s.key = KeyOf(next.groups[static_cast<size_t>(c.next)]);
    m_changes.push_back(s);
  }
  std::erase_if(m_layers, [&](Layer& l) {
    const int inNext = Find(next, l.top), inShown = Find(shown, l.top);
    // Serving sets the count back to 0, so a layer goes at the 121st Update in a row without use.
    if (inNext < 0 || inShown < 0 || ++l.unused > kIdleFrames) return true;
    l.topIndex = static_cast<size_t>(inNext);
    // Under the top in either frame: it changed what the layer holds.
    return std::any_of(changes.begin(), changes.end(), [&](const Change& c) {
      // With the top at 7 in both frames, a change at 3 drops the layer, while one at 7 or 9
      // leaves it.
      return c.rect.Overlaps(l.area) && ((c.next >= 0 && c.next < inNext) || (c.shown >= 0 && c.shown < inShown));
    });
  });
}

StillLayers::Layer* StillLayers::Serving(const PixelRect& area) {
  for (Layer& l : m_layers)
    if (l.area.Contains(area)) {
      l.unused = 0;
      return &l;
    }
  return nullptr;
}

const StillLayers::Seen* StillLayers::Lowest(const std::vector<Seen>& changes, const PixelRect& area) {
  const Seen* lowest = nullptr;
  for (const Seen& s : changes) {
    if (!s.rect.Overlaps(area)) continue;
    // A group that went has no place in the new order, so the lowest cannot be told, even if
    // another change was already found.
    if (s.index < 0) return nullptr;
    if (!lowest || s.index < lowest->index) lowest = &s;
  }
  return lowest;
}

int StillLayers::Plan(const PixelRect& area) const {
  // A small area costs its pass over the frame more than its pixels.
  if (area.Area() < kMinPixels) return -1;
  const Seen* now = Lowest(m_changes, area);
  const Seen* before = Lowest(m_lastChanges, area);
  // Index 0 has nothing beneath it worth keeping.
  if (!now || !before || now->index < 1 || !(now->key == before->key)) return -1;
  return now->index;
}

StillLayers::Layer* StillLayers::Keep(const PixelRect& area, const FrameCommands& next, size_t top) {
  // Layers therefore never overlap each other. The old ones go even when the limits below then
  // refuse the new one.
  std::erase_if(m_layers, [&](const Layer& l) { return l.area.Overlaps(area); });
  if (m_layers.size() >= kMaxLayers || Pixels() + area.Area() > kMaxPixels) return nullptr;
  // With this room reserved, adding a layer does not move the others; erasing one still can, so
  // use returned pointers before the next Update or Keep.
  m_layers.reserve(kMaxLayers);
  Layer& l = m_layers.emplace_back();
  l.top = KeyOf(next.groups[top]);
  l.area = area;
  l.topIndex = top;
  l.pixels.resize(static_cast<size_t>(area.Area()));
  return &l;
}
