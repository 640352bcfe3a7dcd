// Start-up to the first level frame, headless, the way
// `ulasgrove --headless --level L --bot basic --frames 1` spends it, by phase: boot
// (platform, game data, localisation, fonts, the first save), level open (its scene and
// script), and the level's first frame. Every run is a forked child, so each starts as
// cold as a new process would, except that the shared libraries are already mapped:
// the dynamic loader's time is not in these figures (time the whole process for that).
// Prints the median, the fastest and the slowest run of each phase, in milliseconds.
//
//   bench_startup [--level PACK:LEVEL] [--runs N]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/scene/World.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplaySession.h"
#include "game/core/LevelRunLanguage.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Phases = 4;
constexpr const char* PhaseNames[Phases] = {"boot", "level open", "first frame", "total"};
using Times = std::array<double, Phases>;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// One cold start in this (forked) process; false when the level cannot be played.
bool StartOnce(const std::string& level, Times& out) {
  const Clock::time_point t0 = Clock::now();
  bool ok = false;
  {
    bench::HeadlessGame game("startup");
    engine::FrameLoop& loop = game.loop;
    std::string error;
    if (game.Start(&error)) {
      ug::GameEngine* ge = ug::GameEngine::Instance();
      if (ge && ge->Settings() && ge->Localisation()) {
        ug::UseLevelRunLanguage(*ge->Settings(), *ge->Localisation(), "English");
      }
      const Clock::time_point t1 = Clock::now();
      ug::LevelReplaySession session(loop);
      if (session.Open(level, "", &error)) {
        session.SetBot(ug::LevelBot::Create("basic"));
        const Clock::time_point t2 = Clock::now();
        session.Run(1);
        const Clock::time_point t3 = Clock::now();
        out = {Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t0, t3)};
        ok = true;
      }
    }
    if (!ok) {
      std::fprintf(stderr, "bench_startup: %s: %s\n", level.c_str(), error.c_str());
    }
  }
  return ok;
}

// Runs StartOnce in a child and reads its figures back through a pipe.
bool StartInChild(const std::string& level, Times& out) {
  int fds[2];
  if (pipe(fds) != 0) {
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Times t{};
    const bool ok = StartOnce(level, t);
    if (ok && write(fds[1], t.data(), sizeof t) != static_cast<ssize_t>(sizeof t)) {
      _exit(1);
    }
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  Times t{};
  const bool got = pid > 0 && read(fds[0], t.data(), sizeof t) == static_cast<ssize_t>(sizeof t);
  close(fds[0]);
  int status = 0;
  if (pid > 0) {
    waitpid(pid, &status, 0);
  }
  if (got) {
    out = t;
  }
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> levels;
  int runs = 21;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--level") && hasValue) {
      levels.push_back(argv[++i]);
    } else if (!std::strcmp(argv[i], "--runs") && hasValue) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_startup [--level PACK:LEVEL]... [--runs N]\n");
      return 2;
    }
  }
  if (levels.empty()) {
    levels = {"1000:1", "1000:6", "1000:13", "3001:1"};
  }
  engine::SetLogConsoleLevel(engine::LogLevel::Error);
  // Each run's data folder is thrown away, as a bot run's is.
  engine::SetWritesDurable(false);
  std::printf("start-up to the first level frame, headless, ms: median [fastest, slowest] of %d runs\n", runs);
  std::printf("%-8s", "level");
  for (const char* name : PhaseNames) {
    std::printf(" %22s", name);
  }
  std::printf("\n");
  double worstTotal = 0;
  for (const std::string& level : levels) {
    std::array<std::vector<double>, Phases> by;
    for (int r = 0; r < runs; ++r) {
      Times t{};
      if (!StartInChild(level, t)) {
        break;
      }
      for (int p = 0; p < Phases; ++p) {
        by[static_cast<size_t>(p)].push_back(t[static_cast<size_t>(p)]);
      }
    }
    if (by[0].empty()) {
      std::printf("%-8s could not be started\n", level.c_str());
      continue;
    }
    std::printf("%-8s", level.c_str());
    for (std::vector<double>& v : by) {
      std::sort(v.begin(), v.end());
      std::printf("   %6.2f [%6.2f, %6.2f]", v[v.size() / 2], v.front(), v.back());
    }
    std::printf("\n");
    worstTotal = std::max(worstTotal, by[Phases - 1][by[Phases - 1].size() / 2]);
  }
  std::printf("aim: the slowest level's first frame in %.2f ms after main, aim 10\n", worstTotal);
  return 0;
}
