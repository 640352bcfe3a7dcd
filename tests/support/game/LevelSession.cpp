/*
 * Sets up what a level needs to run in a test: package folder, world, physics, game data, optional
 * catalogues, a save in a temporary folder and the level session, whose scenes are then
 * registered. ready_ is set only after all these steps have passed; a missing package leaves it
 * unset without failing the test, while unreadable data also records a failure. The Open methods
 * make a level active in the save, load its scene and hand back the runner found through the
 * session.
 */
#include "tests/support/game/LevelSession.h"

#include <gtest/gtest.h>

#include "engine/io/Paths.h"
#include "game/core/LevelComposition.h"
#include "game/data/GDLoader.h"
#include "game/core/LELevelScene.h"
#include "game/level/LEManager.h"

namespace ugtest {

namespace {

// A file every built package has.
std::filesystem::path PackageMark() { return LevelSession::PackageDir() / "assets" / "tower.bin"; }

template <class Catalogue>
bool LoadCatalogue(const char* file, Catalogue& into) {
  // ADD_FAILURE marks the test as failed but does not stop it, so false tells the constructor to
  // give up.
  if (!ug::GDLoader::LoadGameData(engine::PackageUrl(file), into)) {
    ADD_FAILURE() << "cannot read " << file << " from the package";
    return false;
  }
  into.UpdateInternalData();
  return true;
}

}  // namespace

std::filesystem::path LevelSession::PackageDir() { return std::filesystem::path(UG_BINARY_DIR) / "package"; }

std::string LevelSession::Missing() const {
  return "no package at " + PackageDir().string() + " (build the package_assets target)";
}

LevelSession::LevelSession(LevelSessionOptions options) {
  if (!std::filesystem::exists(PackageMark())) return;
  engine::SetPackageFolder(PackageDir());
  world.MakeCurrent();
  physics.MakeCurrent();
  if (options.physics) physics.AttachTo(loop);
  gd = ug::GDManager::Create();
  if (!gd || !gd->Load()) {
    ADD_FAILURE() << "cannot load the package's game data";
    return;
  }
  if (options.prefabCatalogue) {
    if (!LoadCatalogue("GDAPrefab.bin", prefabs)) return;
    host.prefabs = &prefabs;
  }
  if (options.audioCatalogue) {
    if (!LoadCatalogue("GDAAudio.bin", audio)) return;
    host.audio = &audio;
  }
  // FromGDManager takes no argument, so the game data must be created and loaded before this.
  pd = std::make_unique<ug::PDManager>(ug::PDCatalogue::FromGDManager(), dir.Path());
  if (!pd->LoadOrCreate(ug::LevelPackIds::Story)) {
    ADD_FAILURE() << "cannot make a save in " << dir.Path();
    return;
  }
  host.gd = gd.get();
  host.pd = pd.get();
  // The host must be filled in by now, as the session is built from it.
  session = ug::MakeLevelSession(host);
  ug::LELevelScene::RegisterLevelScenes(world, *gd, session);
  ready_ = true;
}

LevelSession::~LevelSession() {
  // The world (declared last) goes first, before the managers its scenes talk to.
  engine::SetPackageFolder({});
}

const ug::GDLevelItem& LevelSession::StoryLevel(size_t index) const {
  return gd->GetStoryLevelPack().levelList.at(index);
}

// Looks through the story, then the quests, then the challenges; the first level with this scene
// name wins, and null means that none has it.
const ug::GDLevelItem* LevelSession::LevelOfScene(const std::string& sceneName) const {
  auto find = [&](const ug::GDLevelPack& pack) -> const ug::GDLevelItem* {
    for (const ug::GDLevelItem& level : pack.levelList)
      if (level.SceneName == sceneName) return &level;
    return nullptr;
  };
  if (const ug::GDLevelItem* level = find(gd->GetStoryLevelPack())) return level;
  for (const ug::GDLevelPack& pack : gd->GetQuestList())
    if (const ug::GDLevelItem* level = find(pack)) return level;
  for (const ug::GDLevelPack& pack : gd->GetChallengeList())
    if (const ug::GDLevelItem* level = find(pack)) return level;
  return nullptr;
}

ug::LEManager& LevelSession::Open(const ug::GDLevelItem& level, std::vector<ug::GDLEItem> script) {
  // Done before the scene loads, so the save already names the level by then.
  pd->GetData().SetActiveLevel(*gd->dLevelPack.at(level.ParentId), level);
  EXPECT_TRUE(world.LoadScene(level.SceneName)) << level.SceneName;
  world.EndFrame();
  ug::LEManager* r = Runner();
  EXPECT_NE(r, nullptr) << "no runner in " << level.SceneName;
  // An empty script leaves the level's own events in place.
  if (!script.empty()) {
    ug::GDLEPack pack;
    pack.eventList = std::move(script);
    r->SetScriptOverride(std::move(pack));
  }
  return *r;
}

ug::LEManager& LevelSession::OpenStory(size_t index, std::vector<ug::GDLEItem> script) {
  return Open(StoryLevel(index), std::move(script));
}

ug::LEManager* LevelSession::OpenScene(const std::string& sceneName, std::vector<ug::GDLEItem> script) {
  const ug::GDLevelItem* level = LevelOfScene(sceneName);
  if (!level) {
    ADD_FAILURE() << "no level of the catalogue is played in scene " << sceneName;
    return nullptr;
  }
  return &Open(*level, std::move(script));
}

// Null as well when the constructor gave up before it made a session.
ug::LEManager* LevelSession::Runner() const { return session ? session->RunnerInPlay() : nullptr; }

std::unique_ptr<ug::PDManager> LevelSession::ReadSave() const {
  // A second manager over the same folder sees what was written to disk, not what pd holds in
  // memory.
  auto reread = std::make_unique<ug::PDManager>(ug::PDCatalogue::FromGDManager(), dir.Path());
  EXPECT_TRUE(reread->Load());
  return reread;
}

}  // namespace ugtest
