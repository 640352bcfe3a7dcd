// Save-file and language-table timings: writing and reading a well-played save (hashed,
// atomic, with the previous generation kept), and loading a language table.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/PDManager.h"

namespace {

namespace fs = std::filesystem;

// Times saving, loading and applying a language table, with all test data built before the timed
// loops. Both save benchmarks put a PDManager over a scratch folder, give it catalogue lookups
// that find nothing, and replace its pdData with the same generated save. The language benchmark
// touches no folder and hands one prepared pack to the manager again and again.
ug::PDCatalogue NoTables() {
  ug::PDCatalogue c;
  c.levelPack = [](int32_t) -> const ug::GDLevelPack* { return nullptr; };
  c.lanternItem = [](int32_t) -> const ug::GDLanternItem* { return nullptr; };
  c.canShowRewardAds = [] { return false; };
  return c;
}

// Five packs of 30 played levels, 16 lanterns, 25 towers, 40 creatures.
ug::PDPack BigSave() {
  ug::PDPack p = ug::PDPack::CreateNew(NoTables());
  for (int32_t pack : {1000, 2000, 3000, 3001, 3002}) {
    ug::PDLevelPack lp;
    lp.Id = pack;
    for (int32_t id = 1; id <= 30; ++id) {
      ug::PDLevelItem* l = lp.GetLevel(id, true);
      l->HiScore = 3000 + id;
      l->StarsAchieved = 3;
      l->LevelPlaytime = 120.5f;
    }
    // The vector takes a copy, so the thirty levels must be filled in before this push; HiScore
    // runs from 3001 to 3030 in each pack.
    p.LevelPackList.push_back(lp);
  }
  for (int32_t i = 0; i < 16; ++i) p.Lantern.GetLantern(50000100 + i, true);
  for (int32_t i = 0; i < 25; ++i) p.Tower.CreateNew(1000101 + i);
  for (int32_t i = 0; i < 40; ++i) p.Creature.CreateNew(3000101 + i);
  p.Gold.ResetValueTo(12345);
  p.UpdateLevelPackInfo();
  return p;
}

// Owns the scratch folder. Declare it before the manager that uses it: locals are destroyed in
// reverse order, so the folder is removed only after the manager is gone.
struct Folder {
  fs::path path = fs::temp_directory_path() / "ug_bench_pddata";
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

void BM_SaveWrite(benchmark::State& state) {
  engine::SetLogConsoleEnabled(false);
  Folder folder;
  ug::PDManager m(NoTables(), folder.path);
  m.pdData = BigSave();
  for (auto _ : state) benchmark::DoNotOptimize(m.Save());
  // Read after the loop, since file_size throws if no save has been written.
  state.counters["bytes"] = static_cast<double>(fs::file_size(m.saveFile));
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

void BM_SaveLoad(benchmark::State& state) {
  engine::SetLogConsoleEnabled(false);
  Folder folder;
  ug::PDManager m(NoTables(), folder.path);
  m.pdData = BigSave();
  // Puts a file on disk for the timed Load to read; this write stays outside the measurement.
  m.Save();
  for (auto _ : state) benchmark::DoNotOptimize(m.Load());
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMillisecond);

void BM_LanguageTable(benchmark::State& state) {
  ug::GDStringPack pack;
  for (int i = 0; i < 400; ++i) pack.StringList.push_back({"~Key" + std::to_string(i), "  A translated text  "});
  for (int i = 0; i < 100; ++i) pack.StringList.push_back({std::to_string(50000000 + i), "Lantern"});
  ug::LocalisationManager m(ug::DefaultLanguageList(), ug::DefaultCommonFont());
  for (auto _ : state) benchmark::DoNotOptimize(m.ApplyLanguagePack(0, 0, &pack));
}
BENCHMARK(BM_LanguageTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
