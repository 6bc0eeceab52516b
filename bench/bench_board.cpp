// The board's costs: one evaluation of the water path on the fullest board of
// the catalogue, one whole headless frame (update and offscreen software
// render) while every tile turns into place at the start of a level, and a
// frame of beginner 1 with its water spraying out of an open end and one
// while a tile is dragged round, each repainted in parts and drawn whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/screens/Registration.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/NullBackend.h"
#include "game/board/Party.h"
#include "game/board/Pipe.h"
#include "game/levels/Intent.h"
#include "game/rules/TileRules.h"

namespace {

// The level with the most tiles over all packs, and its pack.
std::pair<std::string, int> FullestLevel() {
  std::pair<std::string, int> best{PackInfo::All().front().key, 1};
  int most = 0;
  for (const PackInfo& pack : PackInfo::All()) {
    PackWorld world(pack);
    for (int id = 1; id <= world.Count(); ++id)
      if (int n = world.Get(id)->Count(); n > most) {
        most = n;
        best = {pack.key, id};
      }
  }
  return best;
}

float SolvedAngle(const Level& level, int c, int r) {
  return TileRules::SolvedAngle(level.grid[r][c], (r == 7 && c == level.start) || (r == 0 && c == level.end));
}

void Setup(Engine& engine, const std::string& pack, int id) {
  Log::SetQuiet(true);
  Assets::SetRoot(AQ_ASSETS_DIR);
  Prefs::Current().OpenInMemory();
  RegisterScreens(engine.Scenes());
  RegisterTemplates(engine.Templates());
  Intent::world = MakeWorldByKey(pack);
  Intent::level_id = id;
}

void WaterEvaluation(benchmark::State& state) {
  auto [pack, id] = FullestLevel();
  NullBackend backend;
  Engine engine(backend);
  Setup(engine, pack, id);
  engine.LoadScene("Game");
  for (int i = 0; i < 3; ++i) engine.RunFrame();
  const Level& level = *Intent::GetLevel();
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c)
      if (Pipe* p = Pipe::GetByDiscreteCoordinate(c, r)) p->angle = SolvedAngle(level, c, r);
  // The whole path joined but the drain turned away: the walk covers the
  // board without a level end in every round.
  Pipe* drain = Pipe::GetByDiscreteCoordinate(level.end, 0);
  drain->angle = drain->angle + 90.f > 360.f ? drain->angle - 270.f : drain->angle + 90.f;
  Party* party = engine.FindObjectOfType<Party>();
  for (auto _ : state) {
    party->UpdateWater();
    benchmark::DoNotOptimize(party->fullyConnected);
  }
  state.SetLabel(pack + " " + std::to_string(id) + ", " + std::to_string(level.Count()) + " tiles");
}
BENCHMARK(WaterEvaluation)->Unit(benchmark::kMicrosecond);

void StartupAnimationFrame(benchmark::State& state) {
  HeadlessBackend backend(static_cast<float>(state.range(0)));
  Engine engine(backend);
  Setup(engine, "hard", 1);
  engine.SetRenderEveryFrame(true);
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0 || frame > 55) {  // stay inside the one-second turn-in
      state.PauseTiming();
      engine.LoadScene("Game");
      engine.RunFrame();
      engine.RunFrame();
      frame = 1;
      state.ResumeTiming();
    }
    engine.RunFrame();
    ++frame;
  }
  state.SetLabel(state.range(0) == 1 ? "720 x 1280" : "1440 x 2560");
}
BENCHMARK(StartupAnimationFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Beginner 1 once its tiles have turned into place and the valve has opened,
// every frame drawn: in parts (range 1) or whole (range 0).
void SettledBeginnerOne(Engine& engine, bool partial) {
  Setup(engine, "beginner", 1);
  engine.LoadScene("Game");
  for (int i = 0; i < 240; ++i) engine.RunFrame();
  engine.SetPartialRedraw(partial);
  engine.SetRenderEveryFrame(true);
  engine.RunFrame();
}

const char* Label(benchmark::State& state, bool partial) {
  return partial ? (state.range(0) == 1 ? "in parts, 720 x 1280" : "in parts, 1440 x 2560")
                 : (state.range(0) == 1 ? "whole, 720 x 1280" : "whole, 1440 x 2560");
}

void SprayFrame(benchmark::State& state) {
  HeadlessBackend backend(static_cast<float>(state.range(0)));
  Engine engine(backend);
  const bool partial = state.range(1) != 0;
  SettledBeginnerOne(engine, partial);
  for (auto _ : state) engine.RunFrame();
  state.SetLabel(Label(state, partial));
}
BENCHMARK(SprayFrame)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void DragFrame(benchmark::State& state) {
  HeadlessBackend backend(static_cast<float>(state.range(0)));
  Engine engine(backend);
  const bool partial = state.range(1) != 0;
  SettledBeginnerOne(engine, partial);
  const Vec2 centre = engine.ScreenPointOf(Pipe::GetByDiscreteCoordinate(3, 5)->gameObject());
  engine.QueueInput({InputEvent::Type::PointerDown, centre});
  engine.RunFrame();
  float turn = 0;
  for (auto _ : state) {
    // Round and round the tile's centre: the tile follows the finger.
    turn += 0.08f;
    engine.QueueInput({InputEvent::Type::PointerMove, centre + Vec2{std::cos(turn), std::sin(turn)} * 80.f});
    engine.RunFrame();
  }
  state.SetLabel(Label(state, partial));
}
BENCHMARK(DragFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
