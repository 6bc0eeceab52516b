// The loading screen repainted in parts while its bar fills: each frame equals
// the same frame drawn whole, and only the strip the bar grew by is repainted.
#include <gtest/gtest.h>

#include "engine/headless/HeadlessBackend.h"
#include "support/GameTestEngine.h"
#include "support/RepaintCheck.h"

namespace {

TEST(LoadingRepaint, TheFillingBarIsAllThatIsRepaintedAndEveryFrameEqualsItsWholeRedraw) {
  GameTestEngineOn<HeadlessBackend> t;
  t->LoadScene("LoadingScene");
  t.Frames(2);
  const auto bar = t->DrawnRectOf(*t->Find("LoadingBarHolder/Frame"));
  ASSERT_TRUE(bar);
  RepaintRun run = RunAndCompareRepaints(*t, t.backend, 120);
  ASSERT_GE(run.areas.size(), 119u);
  int repainted = 0;
  for (const auto& frame : run.areas)
    for (const PixelRect& a : frame) {
      ++repainted;
      EXPECT_TRUE(AreaInside(a, GrownBy(*bar, 4))) << a.x << "," << a.y << " " << a.w << "x" << a.h;
      EXPECT_LE(a.w, 12) << "the strip the bar grew by, not the whole bar";
    }
  EXPECT_GE(repainted, 100);
}

}  // namespace
