// Cost of one frame over 1,000 active objects, each with one trivial component, and
// the number of heap allocations a steady-state frame makes (expected 0).
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/app/FrameLoop.h"

namespace {

struct Tick : engine::Component {
  int n = 0;
  void Update() override { ++n; }
};

void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  world.MakeCurrent();
  engine::FrameLoop loop(world);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateGameObject("Object")->AddComponent<Tick>();
  loop.RunFrames(3);  // past Start and the first fixed steps
  const long long before = bench::AllocationCount();
  for (auto _ : state) loop.RunFrame(1.0 / 60.0);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["objects"] = count;
}
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
