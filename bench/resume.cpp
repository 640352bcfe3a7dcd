// What taking up a lost level costs: a bot's run of a long level (1000:8, about six
// minutes of play) is killed near its end, then `ulasgrove --resume` starts, reads the
// resume file and plays the level again to the frame where it stopped. Prints, over
// several repetitions, the wall and processor seconds of the start alone (the level
// opened, no frame run) and of the whole take-up, and their difference per frame caught up.
//
//   bench_resume [--level PACK:LEVEL] [--kill-at FRAME] [--repetitions N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Cost {
  double wall = 0, cpu = 0;
  int status = -1;
};

double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

Cost Time(const std::string& command) {
  const double cpu0 = ChildCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  Cost c;
  c.status = std::system(command.c_str());
  c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.cpu = ChildCpuSeconds() - cpu0;
  return c;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string level = "1000:8";
  long killAt = 21000;
  int repetitions = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--level") level = argv[i + 1];
    if (a == "--kill-at") killAt = std::atol(argv[i + 1]);
    if (a == "--repetitions") repetitions = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bench-resume-" + std::to_string(getpid()));
  const std::filesystem::path lost = dir / "lost", work = dir / "work";
  std::filesystem::create_directories(lost);
  const std::string game = std::string("'") + UG_GAME_EXE + "' --headless --package '" + UG_PACKAGE_DIR + "' ";
  const std::string quiet = " >/dev/null 2>&1";
  const Cost killed = Time("UG_RESUME_KILL_AT=frame:" + std::to_string(killAt) + " exec " + game + "--level " + level +
                           " --seed 1 --bot basic --data-dir '" + lost.string() + "'" + quiet);
  if (!WIFSIGNALED(killed.status) || !std::filesystem::exists(lost / "resume.bin")) {
    std::fprintf(stderr, "bench_resume: the run of %s was not killed at frame %ld (it ended before?)\n",
                 level.c_str(), killAt);
    std::filesystem::remove_all(dir);
    return 1;
  }
  const auto file = std::filesystem::file_size(lost / "resume.bin");
  std::vector<double> startWall, startCpu, wholeWall, wholeCpu;
  for (int r = 0; r < repetitions; ++r) {
    for (const bool whole : {false, true}) {
      std::filesystem::remove_all(work);
      std::filesystem::copy(lost, work);
      // --frames caps the resumed run: 0 opens the level only; killAt + 1 reaches the
      // frame where the run stopped.
      const Cost c = Time(game + "--resume --data-dir '" + work.string() + "' --frames " +
                          std::to_string(whole ? killAt + 1 : 0) + quiet);
      (whole ? wholeWall : startWall).push_back(c.wall);
      (whole ? wholeCpu : startCpu).push_back(c.cpu);
    }
  }
  std::filesystem::remove_all(dir);
  const double sw = Median(startWall), sc = Median(startCpu), ww = Median(wholeWall), wc = Median(wholeCpu);
  std::printf("level %s killed at frame %ld (%.0f s of play), resume file %.1f KiB; median of %d\n", level.c_str(),
              killAt, static_cast<double>(killAt) / 60.0, static_cast<double>(file) / 1024.0, repetitions);
  std::printf("  start only (boot, read the file, open the level): %.3f s wall, %.3f s cpu\n", sw, sc);
  std::printf("  take-up to the lost frame:                        %.3f s wall, %.3f s cpu\n", ww, wc);
  std::printf("  catching up: %.3f s wall for %ld frames, %.1f us a frame (%.0fx real time)\n", ww - sw, killAt + 1,
              (ww - sw) * 1e6 / static_cast<double>(killAt + 1),
              static_cast<double>(killAt + 1) / 60.0 / std::max(1e-9, ww - sw));
  return 0;
}
