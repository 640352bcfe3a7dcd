// Game data figures: compiling content/ into a package, loading the package at
// start-up, and the id lookups the game makes every frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDManager.h"
#include "tools/ContentBuild.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(UG_SOURCE_DIR) / "content";

// The package is built on the first call only and the path is kept, so the benchmarks that need it
// share one build. A failed build logs its problems but still returns the folder.
fs::path PackageDir() {
  static const fs::path dir = [] {
    // One fixed folder, rebuilt by every run, so runs leave nothing new behind.
    fs::path d = fs::temp_directory_path() / "ug_bench_gamedata_package";
    std::vector<std::string> problems;
    // The build goes into the assets subfolder, while callers get its parent, which is what
    // SetPackageFolder is given.
    if (!ug::tools::BuildContent(kContent, d / "assets", problems))
      for (const auto& p : problems) engine::LogError(p);
    return d;
  }();
  return dir;
}

void BM_BuildContent(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / "ug_bench_gamedata_build";
  for (auto _ : state) {
    std::vector<std::string> problems;
    // Passes after the first build over the output of the one before; the folder is removed only
    // once the loop ends.
    benchmark::DoNotOptimize(ug::tools::BuildContent(kContent, out / "assets", problems));
  }
  fs::remove_all(out);
}
BENCHMARK(BM_BuildContent)->Unit(benchmark::kMillisecond);

void BM_GDManagerLoad(benchmark::State& state) {
  // Set before the loop, so a first-time package build is not counted as loading.
  engine::SetPackageFolder(PackageDir());
  for (auto _ : state) {
    // A new manager each pass keeps Load from meeting data of an earlier pass; its creation is
    // timed too.
    auto gd = ug::GDManager::Create();
    benchmark::DoNotOptimize(gd->Load());
  }
  // The package folder outlives this function, so it is reset for the benchmarks that follow.
  engine::SetPackageFolder({});
}
BENCHMARK(BM_GDManagerLoad)->Unit(benchmark::kMillisecond);

void BM_TowerAndCreatureLookups(benchmark::State& state) {
  engine::SetPackageFolder(PackageDir());
  auto gd = ug::GDManager::Create();
  gd->Load();
  const int32_t towers[] = {1000101, 1000203, 1000305, 1000402, 1000504, 1000999};
  const int32_t creatures[] = {3000101, 3000302, 3000702, 3001001, 3009999};
  for (auto _ : state) {
    for (int32_t id : towers) benchmark::DoNotOptimize(gd->GetTowerById(id));
    for (int32_t id : creatures) benchmark::DoNotOptimize(gd->GetCreatureById(id));
  }
  // 6 tower ids plus 5 creature ids make 11 lookups a pass; change this number with the arrays, or
  // the items per second will be wrong.
  state.SetItemsProcessed(state.iterations() * 11);
  engine::SetPackageFolder({});
}
BENCHMARK(BM_TowerAndCreatureLookups);

}  // namespace

BENCHMARK_MAIN();
