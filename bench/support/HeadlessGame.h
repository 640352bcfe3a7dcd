#pragma once
// The game booted headless over the built package, as `ulasgrove --headless` boots it
// (platform, world, boot scenes, frame loop), with a throwaway data folder of its own
// that goes when it does; for the benchmarks that open levels.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/core/GameEngine.h"
#include "game/menu/GameBoot.h"

namespace bench {

class HeadlessGame {
 public:
  // `name` names the data folder (/tmp/bench-<name>-XXXXXX); `package` is the package
  // played (default: the one the build makes). With `headless` false, the levels it
  // opens are dressed for a screen.
  explicit HeadlessGame(const std::string& name, std::filesystem::path package = UG_PACKAGE_DIR,
                        bool headless = true)
      : folder_(name), package_(std::move(package)), platform(Options(folder_, package_, headless)) {
    world.MakeCurrent();
    ug::GameBoot::Prepare(world, Options(folder_, package_, headless), engineOwner);
    engine::FrameLoop::SetCurrent(&loop);
    ug::GameBoot::AttachToLoop(loop, platform);
  }
  ~HeadlessGame() { engine::FrameLoop::SetCurrent(nullptr); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // False (with why) when the folder could not be made or the game did not start.
  bool Start(std::string* error) {
    if (folder_.path.empty()) {
      *error = "no data folder";
      return false;
    }
    return ug::GameBoot::Start(loop, error);
  }

 private:
  struct Folder {
    explicit Folder(const std::string& name) {
      std::string pattern = "/tmp/bench-" + name + "-XXXXXX";
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
  };
  static ug::BootOptions Options(const Folder& folder, const std::filesystem::path& package, bool headless) {
    ug::BootOptions boot;
    boot.dataDir = folder.path;
    boot.packageDir = package;
    boot.headless = headless;
    return boot;
  }

  Folder folder_;
  std::filesystem::path package_;

 public:
  ug::DesktopPlatform platform;
  ug::GameEngineOwner engineOwner;
  engine::World world;
  engine::FrameLoop loop{world};
};

}  // namespace bench
