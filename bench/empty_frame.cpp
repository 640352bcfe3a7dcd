// Cost of one frame over 1,000 active objects, each with one trivial component, and
// the number of heap allocations a steady-state frame makes (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/app/FrameLoop.h"

namespace {

std::atomic<long long> g_allocations{0};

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
  const long long before = g_allocations.load();
  for (auto _ : state) loop.RunFrame(1.0 / 60.0);
  state.counters["allocs/frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["objects"] = count;
}
BENCHMARK(BM_EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions (malloc-backed on both sides).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

BENCHMARK_MAIN();
