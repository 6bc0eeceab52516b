// Filling the packs from the compiled-in tables, against one plain copy of the
// same bytes: a fill should cost a few copies of its data, no more.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/levels/CatalogueTables.h"
#include "game/levels/World.h"

namespace {

const char* const kKeys[] = {"beginner", "medium", "hard", "extra"};
std::span<const CatalogueEntry> (*const kTables[])() = {BeginnerTable, MediumTable, HardTable, ExtraTable};

void FillPack(benchmark::State& state) {
  const size_t pack = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<World> world = MakeWorldByKey(kKeys[pack]);
    benchmark::DoNotOptimize(world->Count());
  }
  state.SetLabel(kKeys[pack]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTables[pack]().size_bytes()));
}
BENCHMARK(FillPack)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void FillAllPacks(benchmark::State& state) {
  size_t bytes = 0;
  for (auto table : kTables) bytes += table().size_bytes();
  for (auto _ : state) {
    for (const char* key : kKeys) {
      std::unique_ptr<World> world = MakeWorldByKey(key);
      benchmark::DoNotOptimize(world->Count());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(FillAllPacks)->Unit(benchmark::kMicrosecond);

// The yardstick: every table copied once into a buffer allocated per round.
void CopyAllTablesOnce(benchmark::State& state) {
  size_t bytes = 0;
  for (auto table : kTables) bytes += table().size_bytes();
  for (auto _ : state) {
    std::vector<unsigned char> buffer(bytes);
    size_t at = 0;
    for (auto table : kTables) {
      std::memcpy(buffer.data() + at, table().data(), table().size_bytes());
      at += table().size_bytes();
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(CopyAllTablesOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
