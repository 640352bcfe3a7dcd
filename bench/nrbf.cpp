// MS-NRBF speed on a generated table of about 1 MB: write, typed read and the JSON
// view, in MB/s. When Mono is installed it also times BinaryFormatter reading the same
// file and prints the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/Nrbf.h"
#include "engine/io/Files.h"
#include "bench/support/SampleTable.h"

namespace fs = std::filesystem;

namespace {

// Built on first use and then shared, so every benchmark and the Mono comparison work on the same
// records.
const sample::GDTowerPack& Table() {
  static const sample::GDTowerPack t = bench::MakeSampleTable(4000);
  return t;
}
const std::vector<uint8_t>& TableBytes() {
  static const std::vector<uint8_t> b = engine::nrbf::Write(Table());
  return b;
}

void BM_NrbfWrite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Write(Table()));
  // Throughput is counted in encoded bytes, here and in the benchmarks below, so their MB/s
  // figures can be compared with each other.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableBytes().size()));
}
BENCHMARK(BM_NrbfWrite)->Unit(benchmark::kMillisecond);

void BM_NrbfRead(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh record each pass, so nothing is left over from the last read. It is destroyed inside
    // the loop, so its freeing is timed here, unlike in OurRead.
    sample::GDTowerPack out;
    if (!engine::nrbf::Read(TableBytes(), out, nullptr)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableBytes().size()));
}
BENCHMARK(BM_NrbfRead)->Unit(benchmark::kMillisecond);

// The untyped parse alone (what the typed read and the JSON view share).
void BM_NrbfParse(benchmark::State& state) {
  for (auto _ : state) {
    engine::nrbf::Graph g;
    if (!engine::nrbf::Parse(TableBytes(), g, nullptr)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(g.values.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableBytes().size()));
}
BENCHMARK(BM_NrbfParse)->Unit(benchmark::kMillisecond);

void BM_NrbfReadToJson(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::ReadToJson(TableBytes(), nullptr));
  // Counts the encoded input, not the length of the JSON text produced.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableBytes().size()));
}
BENCHMARK(BM_NrbfReadToJson)->Unit(benchmark::kMillisecond);

// The shell's command -v exits with 0 when the tool is found; its output is discarded, so only the
// status matters.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Best and median milliseconds of one typed read of the table (the record's freeing
// not counted, as Mono's figure leaves collection to later).
struct Times {
  double best = 0, median = 0;
};
// Needs at least one run, since front() is taken from the sorted times. With 15 runs the median is
// ms[7], the exact middle.
Times OurRead(int runs) {
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    // Declared before the first clock reading and destroyed after the second, which keeps its
    // construction and freeing out of the figure.
    sample::GDTowerPack out;
    const auto t0 = std::chrono::steady_clock::now();
    engine::nrbf::Read(TableBytes(), out, nullptr);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2]};
}

// Compiles the C# reader, gives it the same encoded table in a file, reads its two times back and
// then times our own read. Any failure prints a line and returns, leaving the exit code of the
// program unchanged.
void CompareWithMono() {
  if (!Have("mcs") || !Have("mono")) {
    std::printf("Mono comparison skipped: mcs or mono not installed\n");
    return;
  }
  const fs::path source = fs::path(UG_SOURCE_DIR) / "tests/engine/codec/conformance/Sample.cs";
  // The process id keeps runs going on at the same time out of each other's folder.
  const fs::path work = fs::temp_directory_path() / ("ug_bench_nrbf_" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path exe = work / "Sample.exe", table = work / "table.bin", out = work / "time.txt";
  std::string cmd = "mcs -nologo -out:'" + exe.string() + "' '" + source.string() + "' >/dev/null 2>&1";
  // The table is written only if the compile succeeded. From here on, each way out removes the
  // work folder.
  if (std::system(cmd.c_str()) != 0 || !engine::WriteFileAtomic(table, TableBytes(), {false})) {
    std::printf("Mono comparison skipped: could not build the reader from %s\n", source.c_str());
    fs::remove_all(work);
    return;
  }
  const int runs = 15;
  // Error output goes to the same file as the times, so a message in place of numbers fails to
  // parse and leaves best at 0, which the check below catches.
  cmd = "mono '" + exe.string() + "' time '" + table.string() + "' " + std::to_string(runs) + " >'" + out.string() +
        "' 2>&1";
  const int rc = std::system(cmd.c_str());
  Times mono;
  // Must come before the folder is removed, as the times exist only in that file.
  std::ifstream(out) >> mono.best >> mono.median;
  fs::remove_all(work);
  // The test on best also guards the divisions by it further down.
  if (rc != 0 || mono.best <= 0) {
    std::printf("Mono comparison failed (exit %d)\n", rc);
    return;
  }
  const Times ours = OurRead(runs);
  // One MB is 1024 * 1024 bytes here. Times are in ms, so a 1 MB table read in 4 ms gives 1 /
  // 0.004 = 250 MB/s.
  const double mb = static_cast<double>(TableBytes().size()) / (1024.0 * 1024.0);
  std::printf("table %.2f MB, %d reads each from memory, best / median:\n", mb, runs);
  std::printf("  ours (typed read)        %7.2f / %7.2f ms  (%.0f MB/s best)\n", ours.best, ours.median,
              mb / (ours.best / 1000.0));
  std::printf("  Mono BinaryFormatter     %7.2f / %7.2f ms  (%.0f MB/s best)\n", mono.best, mono.median,
              mb / (mono.best / 1000.0));
  // Above 1 means our read is faster: 40 ms against 10 ms prints 4.0x.
  std::printf("  Mono/ours                %7.1fx / %6.1fx\n", mono.best / ours.best, mono.median / ours.median);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Asking for the size also builds and encodes the table now, before any timed loop first touches
  // it.
  std::printf("generated table: %zu bytes\n", TableBytes().size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Not a registered benchmark, so it runs on every start whatever benchmark filter is given.
  CompareWithMono();
  return 0;
}
