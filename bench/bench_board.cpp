// The board's costs: one evaluation of the water path on the fullest board of
// the catalogue, and one whole headless frame (update and offscreen software
// render) while every tile turns into place at the start of a level.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
