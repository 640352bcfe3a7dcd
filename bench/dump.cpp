// gdtool dump on a generated hashed file of about 3.9 MB (16,000 towers of the codec's
// sample records): the JSON text streamed in the file's order, against building the
// JSON tree and printing it. `bench_dump --write FILE` only writes the file, for timing
// `gdtool dump FILE` as a whole process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/SampleTable.h"
#include "tools/HashedFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path& TableFile() {
  static const fs::path file = [] {
    const fs::path f = fs::temp_directory_path() / ("ug_bench_dump_" + std::to_string(::getpid()) + ".bin");
    std::string error;
    if (!ug::tools::WriteRecordFile(f, bench::MakeSampleTable(16000), &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return f;
  }();
  return file;
}

void BM_DumpTree(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    auto out = ug::tools::DumpHashedFile(TableFile(), &error);
    if (!out) state.SkipWithError(error.c_str());
    const std::string text = out->dump(2);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(TableFile())));
}
BENCHMARK(BM_DumpTree)->Unit(benchmark::kMillisecond);

void BM_DumpStreamed(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    bytes = 0;
    if (!ug::tools::WriteHashedFileDump(TableFile(), [&](std::string_view piece) { bytes += piece.size(); }, &error))
      state.SkipWithError(error.c_str());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(TableFile())));
}
BENCHMARK(BM_DumpStreamed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    std::string error;
    if (!ug::tools::WriteRecordFile(argv[2], bench::MakeSampleTable(16000), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  std::printf("generated file: %ju bytes\n", static_cast<uintmax_t>(fs::file_size(TableFile())));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove(TableFile());
  return 0;
}
