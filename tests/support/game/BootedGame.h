#pragma once
// The game booted headless over a package as the executable boots it: the desktop
// platform, the owner of the engine object, a world with the game's scenes, its frame
// loop hooked to the platform's services, started at the splash. Its members are
// declared in the order that tears down correctly: a replay session first, then the
// loop and the world with the start-up root, then the engine (its owner outlives the
// world), the platform and the data folder last.
//
//   ugtest::BootedGame game;                             // a fresh data folder of its own
//   ASSERT_TRUE(game.ok) << game.error;                  // after a PackageBuilt() skip
//   game.Session().Open("1000:1", "1", &error);
//   game.Frames(60);
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelReplaySession.h"
#include "game/menu/GameBoot.h"
#include "tests/support/TempDir.h"

namespace ugtest {

struct BootedGameOptions {
  // The save and settings folder, which the test may have filled; empty: a fresh
  // temporary folder the game owns.
  std::filesystem::path dataDir = {};
  std::filesystem::path packageDir = {};  // empty: the package the build makes
  // Null audio and no desktop services; the game's clips are read for their lengths only.
  bool headless = true;
  // The platform's services step with the loop (physics, audio, remote settings, ads,
  // notifications), as the executable has them.
  bool attachToLoop = true;
  // A platform the test keeps, made over the same data folder and outliving the game;
  // null: the game makes its own.
  ug::DesktopPlatform* platform = nullptr;
};

class BootedGame {
 public:
  // The package the build makes, and whether it is there to boot from.
  static std::filesystem::path PackageDir();
  static bool PackageBuilt();

  explicit BootedGame(BootedGameOptions options = {});
  ~BootedGame();
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  const std::filesystem::path& DataDir() const { return options.dataDir; }
  ug::GameEngine* Engine() const { return engineOwner.Engine(); }
  // A replay session over the loop, made on first use; it ends before the world does.
  ug::LevelReplaySession& Session();

  void Frames(int n);
  // Runs frames until `done` or the cap; true when it came true.
  template <class F>
  bool Until(F done, int cap = 600) {
    for (int i = 0; i < cap; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

 private:
  std::optional<TempDir> ownData_;
  std::unique_ptr<ug::DesktopPlatform> ownPlatform_;

 public:
  ug::BootOptions options;
  ug::DesktopPlatform* platform = nullptr;
  ug::GameEngineOwner engineOwner;  // before the world: the engine goes after it
  engine::World world;
  engine::FrameLoop loop{world};
  bool ok = false;    // the engine started
  std::string error;  // why it did not

 private:
  std::unique_ptr<ug::LevelReplaySession> session_;
};

}  // namespace ugtest
