// The board repainted in parts: each frame that repaints only what changed
// equals the same frame drawn whole, and what it repaints lies where
// something moved.
#include <gtest/gtest.h>

#include "engine/headless/HeadlessBackend.h"
#include "game/board/Valve.h"
#include "support/BoardFixture.h"
#include "support/RepaintCheck.h"

namespace {

class BoardRepaint : public ::testing::Test {
 protected:
  BoardTestEngineOn<HeadlessBackend> t;

  // Beginner 1 once its tiles have turned into place and the valve has
  // opened: the water sprays out of the open end.
  void LoadBeginnerOne() {
    Intent::world = MakeWorldByKey("beginner");
    Intent::level_id = 1;
    t->LoadScene("Game");
    t.Frames(240);
  }
  ParticleEmitter* Spray() { return t->Find("Water")->GetBehaviour<ParticleEmitter>(); }
  RectF CellBox(int dx, int dy) {
    const float half = Pipe::kCellPitch / 2;
    const Vec2 a = t->WorldToScreen({Pipe::GetContinuousX(static_cast<float>(dx)) - half,
                                     Pipe::GetContinuousY(static_cast<float>(dy)) + half, 0});
    const float side = Pipe::kCellPitch * t->CanvasPerUnit();
    return {a.x, a.y, side, side};
  }
  static long long Total(const std::vector<PixelRect>& areas) {
    long long sum = 0;
    for (const PixelRect& a : areas) sum += a.Area();
    return sum;
  }
};

TEST_F(BoardRepaint, TheSprayRepaintsOnlyWhereItsDropsAreAndEveryFrameEqualsItsWholeRedraw) {
  LoadBeginnerOne();
  ASSERT_TRUE(Spray()->IsPlaying());
  std::optional<RectF> drops;  // everywhere the drops were, over the run
  RepaintRun run = RunAndCompareRepaints(*t, t.backend, 40, [&] {
    if (auto r = t->DrawnRectOf(Spray()->gameObject())) drops = drops ? drops->Union(*r) : *r;
  });
  ASSERT_GE(run.areas.size(), 39u) << "all but the first frame repaint parts";
  ASSERT_TRUE(drops);
  size_t restored = 0;
  for (size_t f = 0; f < run.areas.size(); ++f) {
    const auto& frame = run.areas[f];
    EXPECT_FALSE(frame.empty());
    EXPECT_LT(Total(frame), 720 * 1280 / 10);
    // A frame that makes a still layer repaints a margin around the drops.
    const float reach = 8.f + (run.kept[f] ? static_cast<float>(StillLayers::kMargin) : 0.f);
    for (const PixelRect& a : frame)
      EXPECT_TRUE(AreaInside(a, GrownBy(*drops, reach))) << a.x << "," << a.y << " " << a.w << "x" << a.h << " drops " << drops->x << "," << drops->y << " " << drops->w << "x" << drops->h;
    restored += run.restored[f];
  }
  // The board under the drops is kept aside once, not drawn again every frame.
  EXPECT_GE(restored, run.areas.size() * 3 / 4);
}

TEST_F(BoardRepaint, ATurningTileRepaintsOnlyAroundItselfAndEveryFrameEqualsItsWholeRedraw) {
  LoadBeginnerOne();
  t->Find("valve")->GetBehaviour<Valve>()->Close();
  t.Frames(200);  // the valve turned, the last drops gone
  ASSERT_EQ(Spray()->LiveCount(), 0u);
  const RectF cell = CellBox(3, 5);
  t.Press({cell.x + cell.w / 2, cell.y + cell.h / 2});
  t.Frames(1);
  t.Release({cell.x + cell.w / 2, cell.y + cell.h / 2});
  RepaintRun run = RunAndCompareRepaints(*t, t.backend, 45);
  ASSERT_GE(run.areas.size(), 30u);
  // The tile's corners sweep a circle as it turns; the sparks of a new joint
  // fly no farther than a cell from it.
  const RectF around = GrownBy(cell, cell.w);
  int repainted = 0;
  for (const auto& frame : run.areas)
    for (const PixelRect& a : frame) {
      ++repainted;
      EXPECT_TRUE(AreaInside(a, around)) << a.x << "," << a.y << " " << a.w << "x" << a.h;
    }
  EXPECT_GE(repainted, 30);
}

// Stars that turn inside their round glow are damaged by their unturned
// box; every frame of three bursts over the board and below it still equals
// its whole redraw, and a square picture that fills its box (a tile) is
// never taken for one that stays inside its circle.
TEST_F(BoardRepaint, FireworksRepaintInPartsThatEqualTheirWholeRedraw) {
  LoadBeginnerOne();
  t->Find("valve")->GetBehaviour<Valve>()->Close();
  t.Frames(200);
  Renderer& r = t->GetRenderer();
  const struct {
    const char* sprite;
    bool inside;
  } kPictures[] = {{"particle_star", true}, {"particle_spark", true}, {"tile_line", false}, {"tile_angle", false}};
  for (const auto& p : kPictures) EXPECT_EQ(r.TurnsInsideItsBox(p.sprite), p.inside) << p.sprite;
  for (Vec3 at : {Vec3{-1.5f, 2.f, 0}, Vec3{1.5f, -1.f, 0}, Vec3{0.f, -5.5f, 0}}) t->Instantiate("Fireworks", at);
  RepaintRun run = RunAndCompareRepaints(*t, t.backend, 70);
  EXPECT_GE(run.areas.size(), 35u) << "most frames repaint parts";
}

}  // namespace
