/*
 * Boots the game in the constructor, in a fixed order: folders and platform, world made current,
 * engine prepared, services attached if asked for, then the start. The outcome is left in ok and
 * error for the test to check. After that, Frames steps the loop by a constant time.
 */
#include "tests/support/game/BootedGame.h"

namespace ugtest {

std::filesystem::path BootedGame::PackageDir() { return std::filesystem::path(UG_BINARY_DIR) / "package"; }

bool BootedGame::PackageBuilt() { return std::filesystem::exists(PackageDir() / "assets" / "tower.bin"); }

BootedGame::BootedGame(BootedGameOptions o) {
  // The folder is kept in ownData_, so it lasts as long as this object.
  if (o.dataDir.empty()) o.dataDir = ownData_.emplace().Path();
  options.dataDir = o.dataDir;
  options.packageDir = o.packageDir.empty() ? PackageDir() : o.packageDir;
  options.headless = o.headless;
  platform = o.platform;
  // A platform passed in is only pointed to; one made here is owned.
  if (!platform) platform = (ownPlatform_ = std::make_unique<ug::DesktopPlatform>(options)).get();
  world.MakeCurrent();
  ug::GameBoot::Prepare(world, options, engineOwner);
  if (o.attachToLoop) ug::GameBoot::AttachToLoop(loop, *platform);
  ok = ug::GameBoot::Start(loop, &error);
}

BootedGame::~BootedGame() = default;

ug::LevelReplaySession& BootedGame::Session() {
  if (!session_) session_ = std::make_unique<ug::LevelReplaySession>(loop);
  return *session_;
}

void BootedGame::Frames(int n) {
  for (int i = 0; i < n; ++i) loop.RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
}

}  // namespace ugtest
