#include "engine/RetainedFrame.h"

#include <algorithm>
#include <cmath>

namespace {
// Pixels around a command's computed box: rounding of its position and size,
// and the one-pixel reach of a filtered (scaled or turned) picture.
constexpr int kMargin = 2;

bool Turned(float rotationDeg) {
  float a = std::fmod(std::fabs(rotationDeg), 360.f);
  return a >= 0.01f && a <= 359.99f;
}

// Where a command draws, canvas units; false when it draws nothing.
bool CanvasBounds(const DrawCommand& c, Renderer& target, RectF& out) {
  switch (c.kind) {
    case DrawCommand::Kind::Sprite:
      if (c.color.a <= 0.f || c.size.x <= 0.f || c.size.y <= 0.f || c.fill <= 0.f) return false;
      // A square picture drawn inside its circle stays inside its box turned.
      if (Turned(c.rotation) && !(c.size.x == c.size.y && c.fill >= 1.f && target.TurnsInsideItsBox(c.name))) {
        out = TurnedBounds(c.at, c.size, c.rotation);
      } else {
        out = {c.at.x - c.size.x / 2, c.at.y - c.size.y / 2, c.size.x * std::min(c.fill, 1.f), c.size.y};
      }
      return true;
    case DrawCommand::Kind::Rect:
      out = {c.at.x, c.at.y, c.size.x, c.size.y};
      return c.size.x > 0.f && c.size.y > 0.f;
    case DrawCommand::Kind::Text: {
      if (c.name.empty()) return false;
      const Vec2 size = target.MeasureText(c.name, c.style);
      float left = c.at.x - size.x / 2;
      if (c.style.align == TextAlign::Left) left = c.at.x;
      if (c.style.align == TextAlign::Right) left = c.at.x - size.x;
      out = {left, c.at.y - size.y / 2, size.x, size.y};
      return true;
    }
  }
  return false;
}

// Asked as it is drawn: a resized picture may come to be drawn from a copy of its own size.
bool Resampled(const DrawCommand& c, Renderer& target) {
  return c.kind == DrawCommand::Kind::Sprite && target.ResamplesWhenClipped(c.name, c.at, c.size, c.rotation, c.color, c.fill);
}
}  // namespace

void RetainedFrame::Measure(const FrameCommands& frame, size_t group, size_t command, Renderer& target) {
  const DrawCommand& c = frame.commands[command];
  const DrawGroup& g = frame.groups[group];
  // Drawn or not (off the output, under an opaque picture), a new picture is
  // made ready once the frame is measured (Preload): a broken one stops the
  // frame as drawing it would.
  if (c.kind == DrawCommand::Kind::Sprite && c.color.a > 0.f && c.size.x > 0.f && c.size.y > 0.f)
    m_preload.push_back(command);
  RectF canvas;
  PixelRect px;
  if (CanvasBounds(c, target, canvas)) {
    px = target.PixelsOf(canvas).Grown(kMargin);
    if (g.clip) px = px.Intersect(target.PixelsOf(*g.clip).Grown(1));
    px = px.Intersect(m_output);
  }
  m_nextBounds.command[command] = px;
  PixelRect& cover = m_nextBounds.cover[command];
  cover = {};
  if (g.clip || px.Empty()) return;
  if (c.kind == DrawCommand::Kind::Sprite && c.opaque)
    cover = target.OpaquePixels(c.name, c.at, c.size, c.rotation, c.color, c.fill, c.opaque);
  else if (c.kind == DrawCommand::Kind::Rect)
    cover = target.OpaqueRectPixels({c.at.x, c.at.y, c.size.x, c.size.y}, c.color);
}

void RetainedFrame::Preload(const FrameCommands& frame, Renderer& target) {
  for (size_t k : m_preload) {
    const DrawCommand& c = frame.commands[k];
    if (k < m_hidden)
      target.PreloadHidden(c.name, c.size);
    else
      target.Preload(c.name, c.size);
  }
}

size_t RetainedFrame::CoveredBelow() const {
  for (size_t k = m_nextBounds.cover.size(); k-- > 0;)
    if (!m_nextBounds.cover[k].Empty() && m_nextBounds.cover[k].Contains(m_output)) return k;
  return 0;
}

void RetainedFrame::FinishGroupBounds(const FrameCommands& frame, size_t group) {
  const DrawGroup& g = frame.groups[group];
  PixelRect u;
  for (uint32_t k = g.first; k < g.first + g.count; ++k) u = u.Union(m_nextBounds.command[k]);
  m_nextBounds.group[group] = u;
}

void RetainedFrame::Damage(const PixelRect& r, int next, int shown) {
  if (r.Empty()) return;
  m_damage.Add(r);
  m_changes.push_back({r, next, shown});
}

void RetainedFrame::DamageGroup(const FrameCommands& frame, const Bounds& bounds, size_t group, int next,
                                int shown) {
  const DrawGroup& g = frame.groups[group];
  for (uint32_t k = g.first; k < g.first + g.count; ++k) Damage(bounds.command[k], next, shown);
}

int RetainedFrame::FindShown(const DrawGroup& g) {
  const auto& shown = m_shown.groups;
  if (m_cursor < shown.size() && shown[m_cursor].key == g.key && shown[m_cursor].part == g.part)
    return static_cast<int>(m_cursor++);
  if (!m_indexBuilt) {
    m_shownIndex.clear();
    for (size_t i = 0; i < shown.size(); ++i) m_shownIndex[{shown[i].key, shown[i].part}] = static_cast<int>(i);
    m_indexBuilt = true;
  }
  auto it = m_shownIndex.find({g.key, g.part});
  if (it == m_shownIndex.end()) return -1;
  m_cursor = static_cast<size_t>(it->second) + 1;
  return it->second;
}

bool RetainedFrame::Diff(const FrameCommands& next, Renderer& target) {
  const bool comparable = m_valid && target.Output() == m_output && target.PictureGeneration() == m_generation;
  m_output = target.Output();
  m_damage.Reset(m_output);
  m_changes.clear();
  m_comparable = comparable;
  m_nextBounds.command.assign(next.commands.size(), PixelRect{});
  m_nextBounds.cover.assign(next.commands.size(), PixelRect{});
  m_nextBounds.group.assign(next.groups.size(), PixelRect{});
  m_shownMatched.assign(m_shown.groups.size(), 0);
  m_pairs.clear();
  m_preload.clear();
  m_cursor = 0;
  m_indexBuilt = false;

  for (size_t gi = 0; gi < next.groups.size(); ++gi) {
    const DrawGroup& g = next.groups[gi];
    const int si = comparable ? FindShown(g) : -1;
    if (si < 0) {
      for (uint32_t k = g.first; k < g.first + g.count; ++k) Measure(next, gi, k, target);
      FinishGroupBounds(next, gi);
      DamageGroup(next, m_nextBounds, gi, static_cast<int>(gi), -1);
      continue;
    }
    const DrawGroup& s = m_shown.groups[static_cast<size_t>(si)];
    m_shownMatched[static_cast<size_t>(si)] = 1;
    m_pairs.emplace_back(static_cast<int>(gi), si);
    if (s.clip != g.clip || s.count != g.count) {
      for (uint32_t k = g.first; k < g.first + g.count; ++k) Measure(next, gi, k, target);
      FinishGroupBounds(next, gi);
      DamageGroup(next, m_nextBounds, gi, static_cast<int>(gi), si);
      DamageGroup(m_shown, m_shownBounds, static_cast<size_t>(si), static_cast<int>(gi), si);
      continue;
    }
    for (uint32_t k = 0; k < g.count; ++k) {
      const size_t nk = g.first + k, sk = s.first + k;
      if (next.commands[nk] == m_shown.commands[sk]) {
        m_nextBounds.command[nk] = m_shownBounds.command[sk];
        m_nextBounds.cover[nk] = m_shownBounds.cover[sk];
      } else {
        Measure(next, gi, nk, target);
        const DrawCommand& now = next.commands[nk];
        const DrawCommand& was = m_shown.commands[sk];
        if (now.DiffersOnlyInFill(was) && !Turned(now.rotation) && !Resampled(now, target) &&
            !Resampled(was, target)) {
          // Copied one to one, the part filled in both frames comes out the
          // same: only the strip between the two edges changes.
          const float left = now.at.x - now.size.x / 2;
          const float from = std::clamp(std::min(now.fill, was.fill), 0.f, 1.f) * now.size.x;
          const float to = std::clamp(std::max(now.fill, was.fill), 0.f, 1.f) * now.size.x;
          PixelRect strip = target.PixelsOf({left + from, now.at.y - now.size.y / 2, to - from, now.size.y});
          Damage(strip.Grown(kMargin).Intersect(m_nextBounds.command[nk].Union(m_shownBounds.command[sk])),
                 static_cast<int>(gi), si);
        } else {
          Damage(m_nextBounds.command[nk], static_cast<int>(gi), si);
          Damage(m_shownBounds.command[sk], static_cast<int>(gi), si);
        }
      }
    }
    FinishGroupBounds(next, gi);
  }
  m_hidden = CoveredBelow();
  Preload(next, target);
  if (!comparable) return false;

  for (size_t si = 0; si < m_shown.groups.size(); ++si)
    if (!m_shownMatched[si]) DamageGroup(m_shown, m_shownBounds, si, -1, static_cast<int>(si));

  // A drawable that moved in the draw order changes how it overlaps the others:
  // those outside the longest run kept in order damage all they cover.
  bool inOrder = true;
  for (size_t i = 1; i < m_pairs.size() && inOrder; ++i) inOrder = m_pairs[i - 1].second < m_pairs[i].second;
  if (!inOrder) {
    // Patience sorting: m_lis[l] is the pair ending the best run of length l + 1.
    std::vector<int> tails, previous(m_pairs.size(), -1);
    for (size_t i = 0; i < m_pairs.size(); ++i) {
      auto at = std::lower_bound(tails.begin(), tails.end(), m_pairs[i].second,
                                 [&](int t, int v) { return m_pairs[static_cast<size_t>(t)].second < v; });
      if (at != tails.begin()) previous[i] = *(at - 1);
      if (at == tails.end())
        tails.push_back(static_cast<int>(i));
      else
        *at = static_cast<int>(i);
    }
    std::vector<uint8_t> kept(m_pairs.size(), 0);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[static_cast<size_t>(i)])
      kept[static_cast<size_t>(i)] = 1;
    for (size_t i = 0; i < m_pairs.size(); ++i)
      if (!kept[i]) {
        const auto [ni, si] = m_pairs[i];
        DamageGroup(next, m_nextBounds, static_cast<size_t>(ni), ni, si);
        DamageGroup(m_shown, m_shownBounds, static_cast<size_t>(si), ni, si);
      }
  }

  m_damage.Merge(DamageRegion::Overlap::Cut);
  GrowOverResampled(next, target);
  return target.PictureGeneration() == m_generation && m_damage.Area() * 2 <= m_output.Area();
}

void RetainedFrame::GrowOverResampled(const FrameCommands& frame, Renderer& target) {
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < m_damage.Areas().size(); ++i)
      for (size_t gi = 0; gi < frame.groups.size(); ++gi) {
        if (!m_nextBounds.group[gi].Overlaps(m_damage.Areas()[i])) continue;
        const DrawGroup& g = frame.groups[gi];
        // What the output's cover hides is not drawn at all.
        for (uint32_t k = std::max(g.first, static_cast<uint32_t>(m_hidden)); k < g.first + g.count; ++k) {
          const PixelRect& b = m_nextBounds.command[k];
          if (b.Overlaps(m_damage.Areas()[i]) && !m_damage.Areas()[i].Contains(b) &&
              Resampled(frame.commands[k], target)) {
            m_damage.Grow(i, b);
            grew = true;
          }
        }
      }
    if (grew) m_damage.Merge();
  }
}

void RetainedFrame::DrawAll(const FrameCommands& frame, const Bounds* bounds, Renderer& target, Color background,
                            bool inBands) {
  if (bounds) {
    // As one area the size of the output: what an opaque picture covers whole is not drawn.
    if (inBands)
      DrawAreaInBands(frame, *bounds, m_output, target, background);
    else
      DrawArea(frame, *bounds, m_output, target, background, Cover(frame, *bounds, m_output), AreaStart{});
    target.BeginArea(std::nullopt);
    target.SetClip(std::nullopt);
    return;
  }
  target.BeginArea(std::nullopt);
  target.SetClip(std::nullopt);
  target.Clear(background);
  std::optional<RectF> clip;
  for (const DrawGroup& g : frame.groups) {
    if (g.clip != clip) {
      target.SetClip(g.clip);
      clip = g.clip;
    }
    for (uint32_t k = g.first; k < g.first + g.count; ++k) frame.commands[k].Play(target);
  }
  target.SetClip(std::nullopt);
}

RetainedFrame::Covered RetainedFrame::Cover(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area) {
  for (size_t gi = frame.groups.size(); gi-- > 0;) {
    const DrawGroup& g = frame.groups[gi];
    for (uint32_t k = g.first + g.count; k-- > g.first;)
      if (!bounds.cover[k].Empty() && bounds.cover[k].Contains(area)) return {true, gi, k};
  }
  return {};
}

void RetainedFrame::DrawArea(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area,
                             Renderer& target, Color background, const Covered& cover, AreaStart start) {
  target.BeginArea(area);
  size_t fromGroup = cover.group;
  uint32_t fromCommand = cover.command;
  if (start.from) {
    const StillLayers::Layer& l = *start.from;
    const size_t at = static_cast<size_t>(area.y - l.area.y) * static_cast<size_t>(l.area.w) +
                      static_cast<size_t>(area.x - l.area.x);
    target.WritePixels(area, l.pixels.data() + at, l.area.w);
    fromGroup = l.topIndex;
    fromCommand = 0;
    ++m_repaint.restored;
  } else if (!cover.found) {
    target.ClearArea(background);
  }
  for (size_t gi = fromGroup; gi < frame.groups.size(); ++gi) {
    if (start.keep && gi == start.keep->topIndex && !target.ReadPixels(area, start.keep->pixels.data())) {
      // This output can't be read back: nothing is ever kept.
      m_keeping = false;
      m_still.Clear();
      start.keep = nullptr;
      --m_repaint.kept;
    }
    if (!bounds.group[gi].Overlaps(area)) continue;
    const DrawGroup& g = frame.groups[gi];
    target.SetClip(g.clip);
    for (uint32_t k = std::max(g.first, fromCommand); k < g.first + g.count; ++k)
      if (bounds.command[k].Overlaps(area)) frame.commands[k].Play(target);
  }
}

void RetainedFrame::DrawAreaInBands(const FrameCommands& frame, const Bounds& bounds, const PixelRect& area,
                                    Renderer& target, Color background) {
  const long long pixels = static_cast<long long>(area.w) * area.h, most = target.AreaBandPixels();
  const int rows = static_cast<int>(std::max<long long>(1, most / std::max(1, area.w)));
  bool bands = most > 0 && pixels > 2 * most && rows < area.h;
  // A picture that comes out other when clipped is drawn whole, in one area.
  for (size_t gi = 0; bands && gi < frame.groups.size(); ++gi) {
    if (!bounds.group[gi].Overlaps(area)) continue;
    const DrawGroup& g = frame.groups[gi];
    for (uint32_t k = std::max(g.first, static_cast<uint32_t>(m_hidden)); bands && k < g.first + g.count; ++k)
      if (bounds.command[k].Overlaps(area) && Resampled(frame.commands[k], target)) bands = false;
  }
  if (!bands) {
    DrawArea(frame, bounds, area, target, background, Cover(frame, bounds, area), AreaStart{});
    return;
  }
  for (int y = area.y; y < area.Bottom(); y += rows) {
    const PixelRect band{area.x, y, area.w, std::min(rows, area.Bottom() - y)};
    DrawArea(frame, bounds, band, target, background, Cover(frame, bounds, band), AreaStart{});
  }
}

void RetainedFrame::PlanStill(const FrameCommands& frame, Renderer& target) {
  bool grew = false;
  for (size_t i = 0; i < m_damage.Areas().size(); ++i) {
    const PixelRect area = m_damage.Areas()[i];
    if (m_still.Serving(area) || m_still.Plan(area) < 1) continue;
    // A new layer reaches a little beyond: what keeps moving stays inside it.
    m_damage.Grow(i, area.Grown(StillLayers::kMargin));
    grew = true;
  }
  if (!grew) return;
  // Widened areas that now overlap are cut apart as the first merge cuts them.
  m_damage.Merge(DamageRegion::Overlap::Cut);
  GrowOverResampled(frame, target);
}

void RetainedFrame::DrawAreas(const FrameCommands& frame, Renderer& target, Color background) {
  if (m_keeping) PlanStill(frame, target);
  for (const PixelRect& area : m_damage.Areas()) {
    const Covered cover = Cover(frame, m_nextBounds, area);
    AreaStart start;
    if (m_keeping) {
      // A layer is no use where an opaque picture above its top covers the area.
      auto under = [&](size_t top) { return !cover.found || cover.group < top; };
      if (StillLayers::Layer* l = m_still.Serving(area); l && under(l->topIndex)) {
        start.from = l;
      } else if (const int top = m_still.Plan(area); top > 0 && under(static_cast<size_t>(top))) {
        start.keep = m_still.Keep(area, frame, static_cast<size_t>(top));
        if (start.keep) ++m_repaint.kept;
      }
    }
    if (start.from || start.keep)
      DrawArea(frame, m_nextBounds, area, target, background, cover, start);
    else
      DrawAreaInBands(frame, m_nextBounds, area, target, background);
  }
  target.BeginArea(std::nullopt);
  target.SetClip(std::nullopt);
}

const RetainedFrame::Repaint& RetainedFrame::Draw(FrameCommands& next, Renderer& target, Color background,
                                                  bool partial) {
  m_repaint.areas.clear();
  m_repaint.whole = true;
  m_repaint.restored = 0;
  m_repaint.kept = 0;
  if (!partial) {
    m_still.Clear();
    DrawAll(next, nullptr, target, background);
    m_valid = false;
    std::swap(m_shown, next);
    return m_repaint;
  }
  // Invalid until the frame is drawn: a throwing drawable leaves the next one whole.
  const bool sameBackground = m_valid && background == m_background;
  bool parts = Diff(next, target) && sameBackground;
  m_valid = false;
  // Told before the frame is drawn, so only what it shows counts as drawn.
  const bool covered = m_hidden > 0;
  if (covered && !m_covered) target.OutputCovered();
  m_covered = covered;
  const uint64_t before = target.PictureGeneration();
  if (m_comparable && sameBackground && before == m_generation)
    m_still.Update(m_changes, next, m_shown);
  else
    m_still.Clear();
  if (parts) {
    if (!m_damage.Empty()) DrawAreas(next, target, background);
    m_repaint.whole = false;
    m_repaint.areas = m_damage.Areas();
    // A picture dropped while drawing may have been one an untouched command
    // still shows: draw the frame as a whole redraw would.
    if (target.PictureGeneration() != before) parts = false;
  }
  if (!parts) {
    DrawAll(next, &m_nextBounds, target, background);
    m_repaint.whole = true;
    m_repaint.areas.clear();
  }
  // A picture dropped while the whole frame was drawn leaves the next one whole too.
  m_generation = target.PictureGeneration();
  m_background = background;
  m_valid = m_generation == before;
  if (!m_valid) m_still.Clear();
  std::swap(m_shown, next);
  std::swap(m_shownBounds, m_nextBounds);
  return m_repaint;
}

void RetainedFrame::RedrawWhole(Renderer& target) {
  // As one area, not in bands: the frame a repaint is held against.
  DrawAll(m_shown, m_valid ? &m_shownBounds : nullptr, target, m_background, false);
}
