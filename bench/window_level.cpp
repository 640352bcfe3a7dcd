// Heap allocations per frame of a level played in a window, as `ulasgrove --level
// PACK:LEVEL --bot NAME` plays it on screen: the level dressed with the package's art,
// the scene and the HUD drawn each frame, the window presented. Run it with
// SDL_VIDEODRIVER=offscreen. Every frame counts as 1/60 s and none waits for the
// display (the screenshot mode's pace; its picture is thrown away).
//
//   bench_window_level [--level PACK:LEVEL] [--bot NAME] [--warmup N] [--frames N] [--sites]
//
// After `--warmup` frames (the level's opening: first creatures, first towers), the
// allocations of each of the next `--frames` frames are counted, until the level's
// result is in (the frame that saves it is left out). Prints the frames measured, how
// many allocated, the mean and the most in one frame; --sites also prints the call
// chains that allocated, most frequent first. Never fails on a figure.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/AllocCounter.h"
#include "bench/support/AllocSites.h"
#include "bench/support/HeadlessGame.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/ScreenSession.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "game/core/GameEngine.h"
#include "game/core/LELevelArt.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplaySession.h"
#include "game/core/LevelRunLanguage.h"

int main(int argc, char** argv) {
  std::string level = "1000:1", bot = "basic";
  int64_t warmup = 600, frames = 3000;
  bool sites = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--sites")) {
      sites = true;
    } else if (!std::strcmp(argv[i], "--level") && hasValue) {
      level = argv[++i];
    } else if (!std::strcmp(argv[i], "--bot") && hasValue) {
      bot = argv[++i];
    } else if (!std::strcmp(argv[i], "--warmup") && hasValue) {
      warmup = std::atoll(argv[++i]);
    } else if (!std::strcmp(argv[i], "--frames") && hasValue) {
      frames = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: bench_window_level [--level PACK:LEVEL] [--bot NAME] [--warmup N] [--frames N] "
                   "[--sites]\n");
      return 2;
    }
  }
  if (!ug::LevelBot::Create(bot)) {
    std::fprintf(stderr, "bench_window_level: unknown bot '%s' (bots: %s)\n", bot.c_str(),
                 ug::LevelBot::NameList().c_str());
    return 2;
  }
  engine::SetLogConsoleLevel(engine::LogLevel::Error);
  engine::SetWritesDurable(false);
  bench::HeadlessGame game("window-level", UG_PACKAGE_DIR, false);
  std::string error;
  if (!game.Start(&error)) {
    std::fprintf(stderr, "bench_window_level: cannot start: %s\n", error.c_str());
    return 3;
  }
  engine::FrameLoop& loop = game.loop;
  ug::LELevelArt::UsePackageArt();
  if (ug::GameEngine* ge = ug::GameEngine::Instance(); ge && ge->Settings() && ge->Localisation()) {
    ug::UseLevelRunLanguage(*ge->Settings(), *ge->Localisation(), "English");
  }
  ug::LevelReplaySession session(loop);
  if (!session.Open(level, "", &error)) {
    std::fprintf(stderr, "bench_window_level: %s\n", error.c_str());
    return 2;
  }
  session.SetBot(ug::LevelBot::Create(bot));

  const std::filesystem::path picture =
      std::filesystem::temp_directory_path() / ("bench-window-level-" + std::to_string(getpid()) + ".png");
  engine::LaunchOptions options;
  options.screenshot = picture.string();
  const int64_t first = loop.framesRun();
  options.frames = first + warmup + frames;
  engine::ScreenSession screen;
  if (!screen.Open(loop, options, &error)) {
    std::fprintf(stderr, "bench_window_level: no window: %s (set SDL_VIDEODRIVER=offscreen)\n", error.c_str());
    return 3;
  }

  // Called before each frame: what came since the last call is one whole frame.
  long long last = bench::AllocationCount();
  int64_t measured = 0, allocating = 0;
  long long total = 0, most = 0;
  auto beforeFrame = [&] {
    const long long now = bench::AllocationCount();
    const int64_t done = loop.framesRun() - first;
    const bool ended = session.LevelEnded();
    if (done > warmup && !ended) {
      const long long n = now - last;
      ++measured;
      allocating += n > 0;
      total += n;
      most = std::max(most, n);
    }
    if (sites && done >= warmup) {
      if (done == warmup) {
        bench::AllocSites::Start();
      } else {
        bench::AllocSites::EndFrame(ended);
      }
    }
    last = bench::AllocationCount();
    return !ended;
  };
  screen.Run(beforeFrame);
  if (sites) {
    bench::AllocSites::Stop();
  }
  std::error_code ec;
  std::filesystem::remove(picture, ec);

  std::printf("level %s, bot %s, %lld frames of warm-up, then %lld frames measured%s\n", level.c_str(), bot.c_str(),
              static_cast<long long>(warmup), static_cast<long long>(measured),
              session.LevelEnded() ? " (up to the level's result)" : "");
  std::printf("window play allocations: %lld in all, %lld frames allocate, %.2f per frame, most %lld in one frame\n",
              total, static_cast<long long>(allocating), measured > 0 ? static_cast<double>(total) / measured : 0.0,
              most);
  if (sites) {
    bench::AllocSites::Print(25);
  }
  return 0;
}
