#pragma once
// A packaged level session for a test: the built package, a fresh world with its frame
// loop and physics, the game data, a fresh save in a temporary folder, a local engine
// host over them, and the catalogue's level scenes registered with a level session made
// by the game's composition root. Everything it sets up is undone by its destructor.
//
//   ugtest::LevelSession s;                      // in a test fixture's members
//   if (!s.Ready()) GTEST_SKIP() << s.Missing(); // in SetUp: no package built
//   ug::LEManager& r = s.OpenStory(0, {ugtest::LevelStart().Next(2), ...});
//   s.loop.RunFrames(60);
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LELevelSession.h"
#include "game/player/PDManager.h"
#include "tests/support/TempDir.h"

namespace ug {
class LEManager;
}

namespace ugtest {

struct LevelSessionOptions {
  bool physics = true;           // the physics world steps with the loop
  bool prefabCatalogue = true;   // the host hands out the package's prefab catalogue
  bool audioCatalogue = false;   // the host hands out the package's audio catalogue
};

class LevelSession {
 public:
  // The package the build makes (UG_BINARY_DIR/package).
  static std::filesystem::path PackageDir();

  explicit LevelSession(LevelSessionOptions options = {});
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  // False when the package is not built (nothing was set up; see Missing()) or a part of
  // it failed to load (a test failure was recorded).
  bool Ready() const { return ready_; }
  std::string Missing() const;

  const ug::GDLevelItem& StoryLevel(size_t index) const;
  // The first catalogue level (story, quests, challenges) played in scene `sceneName`,
  // or null.
  const ug::GDLevelItem* LevelOfScene(const std::string& sceneName) const;
  // Makes `level` the active level and loads its scene; the runner sets itself up on
  // the next frame, playing `script` in place of the level's own events when given.
  ug::LEManager& Open(const ug::GDLevelItem& level, std::vector<ug::GDLEItem> script = {});
  ug::LEManager& OpenStory(size_t index, std::vector<ug::GDLEItem> script = {});
  // Opens the first level played in scene `sceneName` (LevelOfScene); null (a test
  // failure recorded) when no level is.
  ug::LEManager* OpenScene(const std::string& sceneName, std::vector<ug::GDLEItem> script = {});
  // The runner of the open level (the session's runner in play once its scene has
  // woken), or null.
  ug::LEManager* Runner() const;
  // The save as it is on disk now.
  std::unique_ptr<ug::PDManager> ReadSave() const;

  TempDir dir;
  std::unique_ptr<ug::GDManager> gd;
  std::unique_ptr<ug::PDManager> pd;
  ug::GDAssetPrefab prefabs;
  ug::GDAssetAudio audio;
  ug::LELocalHost host;
  std::shared_ptr<const ug::LELevelSession> session;
  engine::PhysicsWorld physics;
  engine::World world;
  engine::FrameLoop loop{world};

 private:
  bool ready_ = false;
};

}  // namespace ugtest
