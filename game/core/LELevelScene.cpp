/*
 * Builds the object tree of a playable level from its baked data. RegisterLevelScenes gives the
 * world a callback for each level's scene name; when it runs, Build loads the data and
 * BuildFromData creates the tree. The level data, spots, paths and HUD come first, then the
 * runner, which is handed pointers to them. The session's companions run last on the finished
 * parts, so they can add to a scene without changes here.
 */
#include "game/core/LELevelScene.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/combat/TowerPlacement.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LECollisionLayers.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

// A null parent gives an object at the top level, and without a tag the object keeps the one it
// was created with.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, const char* tag = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  if (tag) go->SetTag(tag);
  return go;
}

// Path colours used unless the level overrides them.
std::vector<engine::Color> DefaultPathColours() {
  // Returned by value, so the level data's list can be overridden without touching the one given
  // to the runner.
  return {engine::Color(0.95f, 0.75f, 0.20f, 1), engine::Color(0.35f, 0.80f, 0.95f, 1),
          engine::Color(0.90f, 0.35f, 0.55f, 1), engine::Color(0.55f, 0.90f, 0.40f, 1),
          engine::Color(0.70f, 0.55f, 0.95f, 1)};
}

}  // namespace

// Gives null when neither form resolves or the chosen one fails to load. The choice is made before
// loading, so a .scene file that exists but does not load is not retried as JSON.
std::shared_ptr<LevelSceneData> LELevelScene::LoadSceneData(const std::string& sceneName) {
  // The binary form the build bakes opens without parsing; a package without it has the JSON.
  auto file = engine::ResolvePackageUrl(engine::PackageUrl("Scenes/" + sceneName + ".scene"));
  // A resolved path does not prove that the file exists, hence the extra test. For the JSON path
  // that is left to the loader.
  if (!file || !engine::Exists(*file)) file = engine::ResolvePackageUrl(engine::PackageUrl("Scenes/" + sceneName + ".json"));
  if (!file) return nullptr;
  auto data = std::make_shared<LevelSceneData>();
  if (!LoadLevelSceneData(*file, *data)) return nullptr;
  return data;
}

LELevelSceneParts LELevelScene::Build(const LELevelSession& session, const std::string& sceneName) {
  std::shared_ptr<LevelSceneData> data = LoadSceneData(sceneName);
  if (!data) {
    engine::LogWarning("Level scene " + sceneName + " has no baked data; the level runs without geometry");
    // An empty set stands in for the missing data, so BuildFromData still gets a valid pointer and
    // the level has its runner and HUD, but no spots or paths.
    data = std::make_shared<LevelSceneData>();
    data->SceneName = sceneName;
  }
  return BuildFromData(session, std::move(data));
}

// `data` must not be null, as it is read without a check; Build makes sure of that.
LELevelSceneParts LELevelScene::BuildFromData(const LELevelSession& session,
                                              std::shared_ptr<LevelSceneData> data) {
  LELevelSceneParts parts;
  // A level plays the same whatever the process ran before it: the engine's own random
  // numbers (sound pitch and effect sizes; an impact sound's length also decides when
  // its bullet goes back to the pool) start again with each level scene, as in a fresh
  // process, so a replay or a resumed level in a new process repeats the game.
  engine::Random::Restart();
  // Part of the same fresh start as the random numbers, and skipped when there is no clock.
  if (engine::FrameClock* clock = engine::FrameClock::Current()) clock->RestartStepPhase();
  LECollisionLayers::Apply(engine::PhysicsWorld::Current());
  parts.root = engine::GameObject::Create("LEManager");

  engine::GameObject* levelData = Child(parts.root, "LevelData", "WaveSetting");
  parts.data = levelData->AddComponent<LESpecificData>();
  parts.data->sceneData = data;
  // Points inside `data`, so sceneData has to hold the same object for as long as the grid is
  // used. Change the two together.
  parts.data->TheCylinderGrid = &data->Grid;
  parts.data->CreaturePathColorList = DefaultPathColours();

  // LELevelArt finds this child of the level data by the name "Trunk", so renaming it would leave
  // the art without a trunk object.
  engine::GameObject* trunk = Child(levelData, "Trunk", "Trunk");
  trunk->transform().SetLocalPosition(engine::Vector3(0, data->Trunk.BaseY, 0));
  Child(levelData, "CylinderGrid", "CylinderGrid");
  Child(levelData, "TrunkCenterPath", "TrunkCenterPath");
  parts.data->TheMainCamera = Child(levelData, "MainCamera", "MainCamera");
  parts.data->TheCylinderCamera = Child(levelData, "CylinderCamera");
  parts.data->TheTPMarker = Child(levelData, "TPMarker");
  parts.data->TheTimelineGroup = Child(levelData, "Timelines");
  parts.data->TheCreaturePathWalker = Child(levelData, "CreaturePathWalker");
  parts.data->TheCutscene = Child(levelData, "Cutscene");

  for (size_t g = 0; g < data->TowerGroups.size(); ++g) {
    const LevelSceneTowerGroup& group = data->TowerGroups[g];
    engine::GameObject* groupObject =
        Child(levelData, group.Name.empty() ? "TowerGroup" + std::to_string(g) : group.Name);
    for (const LevelSceneSpot& spot : group.Spots) {
      engine::GameObject* s = Child(groupObject, spot.Id, "TowerPlacement");
      // The spot is placed and turned along its surface normal first, so SetUpSpot meets the final
      // transform.
      s->transform().SetPosition(spot.Position);
      s->transform().SetUp(spot.Normal);
      TowerPlacement::SetUpSpot(*s, spot);
    }
    parts.data->TheTowerGroup.push_back(groupObject);
  }
  for (size_t p = 0; p < data->CreaturePaths.size(); ++p) {
    const LevelSceneCreaturePath& path = data->CreaturePaths[p];
    // One object is added for each path, in data order. LELevelArt pairs objects and splines by
    // this index, so none may be skipped.
    parts.data->TheCreaturePathGroup.push_back(
        Child(levelData, path.Name.empty() ? "EnemyPath" + std::to_string(p) : path.Name, "EnemyPath"));
  }

  parts.hudObject = Child(parts.root, "HUD");
  HUD_Game* game = parts.hudObject->AddComponent<HUD_Game>();
  LEManagerHUD* hud = parts.hudObject->AddComponent<LEManagerHUD>();
  // LELevelArt reaches the game screen through this pointer and builds no view for it while it is
  // null.
  hud->hudGame = game;
  parts.hud = hud;

  parts.systemParent = Child(parts.root, "SystemPrefabs");
  engine::GameObject* reload = Child(parts.root, "ForceShaderReload");
  reload->SetActive(false);

  // Added after the objects it is given below. It gets the session by address, so the session must
  // outlive the runner; for registered scenes the callback holds a shared pointer to it.
  parts.runner = parts.root->AddComponent<LEManager>();
  parts.runner->SetSession(&session);
  parts.runner->SetHost(&session.Host());
  parts.runner->SetLevelData(parts.data);
  parts.runner->AttachHUD(parts.hud);
  parts.runner->SetSystemObjectsParent(parts.systemParent);
  parts.runner->SetShaderReloadObject(reload);
  parts.runner->SetPathColours(DefaultPathColours());

  // Runs once the runner is fully wired, in the session's order, so a companion may rely on every
  // part set above.
  for (const LELevelSession::Companion& companion : session.Companions()) companion(parts);
  return parts;
}

// Goes through the story pack, then quests, then challenges. Levels without a scene name are
// skipped, and a name that is already registered keeps its first callback, so the count covers new
// scenes only.
int LELevelScene::RegisterLevelScenes(engine::World& world, const GDManager& gd,
                                      std::shared_ptr<const LELevelSession> session) {
  int added = 0;
  auto add = [&](const GDLevelPack& pack) {
    for (const GDLevelItem& level : pack.levelList) {
      if (level.SceneName.empty() || world.IsRegistered(level.SceneName)) continue;
      // Copied for the callback, which runs long after this loop and must not depend on the level
      // list still being there.
      const std::string name = level.SceneName;
      if (world.RegisterScene(name, [name, session](engine::Scene&) { Build(*session, name); })) ++added;
    }
  };
  add(gd.GetStoryLevelPack());
  for (const GDLevelPack& pack : gd.GetQuestList()) add(pack);
  for (const GDLevelPack& pack : gd.GetChallengeList()) add(pack);
  return added;
}

}  // namespace ug
