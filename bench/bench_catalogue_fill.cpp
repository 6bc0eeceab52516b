// Filling the packs from the compiled-in tables, against one plain copy of the
// same bytes: a fill should cost a few copies of its data, no more.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/levels/PackInfo.h"
#include "game/levels/World.h"

namespace {

size_t AllTablesBytes() {
  size_t bytes = 0;
  for (const PackInfo& pack : PackInfo::All()) bytes += pack.table.size_bytes();
  return bytes;
}

void FillPack(benchmark::State& state) {
  const PackInfo& pack = PackInfo::All()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    PackWorld world(pack);
    benchmark::DoNotOptimize(world.Count());
  }
  state.SetLabel(pack.key);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack.table.size_bytes()));
}
BENCHMARK(FillPack)->DenseRange(0, static_cast<int>(PackInfo::All().size()) - 1)->Unit(benchmark::kMicrosecond);

void FillAllPacks(benchmark::State& state) {
  const size_t bytes = AllTablesBytes();
  for (auto _ : state) {
    for (const PackInfo& pack : PackInfo::All()) {
      PackWorld world(pack);
      benchmark::DoNotOptimize(world.Count());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(FillAllPacks)->Unit(benchmark::kMicrosecond);

// The yardstick: every table copied once into a buffer allocated per round.
void CopyAllTablesOnce(benchmark::State& state) {
  const size_t bytes = AllTablesBytes();
  for (auto _ : state) {
    std::vector<unsigned char> buffer(bytes);
    size_t at = 0;
    for (const PackInfo& pack : PackInfo::All()) {
      std::memcpy(buffer.data() + at, pack.table.data(), pack.table.size_bytes());
      at += pack.table.size_bytes();
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(CopyAllTablesOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
