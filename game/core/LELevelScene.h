#pragma once
// Builds a level scene from the level's baked scene data in the package
// (Scenes/<SceneName>.json): the runner with its HUD and level data, the trunk, the
// placement groups with their spots, the creature paths, the cameras, the cutscene
// holder and the parent of the system objects. Other parts of the level (pools,
// avatar, camera rig) add their objects through the session's companions.
#include <memory>
#include <string>

#include "game/level/LELevelSceneParts.h"
#include "game/nav/LevelSceneData.h"

namespace engine {
class GameObject;
class Scene;
class World;
}  // namespace engine

namespace ug {

class GDManager;
class LELevelSession;

class LELevelScene {
 public:
  // Reads the baked data of `sceneName` from the package; a scene without baked data
  // (logged) still gets a runner with empty geometry. The runner is given the
  // session's registries and host, then the session's companions run in order.
  static LELevelSceneParts Build(const LELevelSession& session, const std::string& sceneName);
  static LELevelSceneParts BuildFromData(const LELevelSession& session, std::shared_ptr<LevelSceneData> data);
  // Loads Scenes/<sceneName>.scene (else .json) from the package, or null (logged).
  static std::shared_ptr<LevelSceneData> LoadSceneData(const std::string& sceneName);

  // Registers a builder for every level scene named by the catalogue's levels (each
  // name once; names already registered are left alone). The builders keep the
  // session. Returns the number added.
  static int RegisterLevelScenes(engine::World& world, const GDManager& gd,
                                 std::shared_ptr<const LELevelSession> session);
};

}  // namespace ug
