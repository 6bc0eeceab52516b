#pragma once
// Frames repainted in parts held against the same frames drawn whole: runs
// frames on a headless engine, every one drawn, and after each frame that
// repainted only parts of itself draws it again whole and compares the two,
// pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

struct RepaintRun {
  // What each frame repainted in parts repainted.
  std::vector<std::vector<PixelRect>> areas;
  // Of each one's areas, how many started from kept still pixels, and how
  // many filled a new layer (reaching StillLayers::kMargin beyond its damage).
  std::vector<size_t> restored, kept;
};

// `afterEach` runs after every frame (to follow what moves).
inline RepaintRun RunAndCompareRepaints(Engine& engine, Backend& backend, int frames,
                                        const std::function<void()>& afterEach = {}) {
  engine.SetRenderEveryFrame(true);
  RepaintRun run;
  std::vector<uint8_t> parts, whole;
  int w = 0, h = 0;
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame();
    if (afterEach) afterEach();
    if (engine.LastRepaint().whole) continue;
    run.areas.push_back(engine.LastRepaint().areas);
    run.restored.push_back(engine.LastRepaint().restored);
    run.kept.push_back(engine.LastRepaint().kept);
    EXPECT_TRUE(backend.ReadFrame(parts, w, h));
    engine.RedrawWhole();
    EXPECT_TRUE(backend.ReadFrame(whole, w, h));
    if (parts == whole) continue;
    size_t differ = 0, first = 0;
    for (size_t p = parts.size(); p-- > 0;)
      if (parts[p] != whole[p]) ++differ, first = p;
    const size_t pixel = first / 3;
    ADD_FAILURE() << "frame " << i << " repainted in parts differs from its whole redraw in " << differ
                  << " bytes, the first at (" << pixel % static_cast<size_t>(w) << ", "
                  << pixel / static_cast<size_t>(w) << ")";
    break;
  }
  return run;
}

// Whether `area` (output pixels of a frame at the canvas' own size) lies inside `box` (canvas units).
inline bool AreaInside(const PixelRect& area, const RectF& box) {
  return area.x >= box.x && area.y >= box.y && area.Right() <= box.x + box.w && area.Bottom() <= box.y + box.h;
}

inline RectF GrownBy(const RectF& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
