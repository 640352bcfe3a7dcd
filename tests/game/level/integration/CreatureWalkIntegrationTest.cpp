// Creatures on the real package: a standard wave releases real creatures from the
// level's pool onto level 1000:1's creature path; they walk it and damage the trunk.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/io/Paths.h"
#include "engine/scene/World.h"
#include "game/core/LevelComposition.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerPool.h"
#include "game/level/LE_WaveBase.h"
#include "game/level/LE_WaveStandard.h"
#include "game/player/PDManager.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

const std::filesystem::path PackageDir = std::filesystem::path(UG_BINARY_DIR) / "package";

class CreatureWalkIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PackageDir / "assets" / "creature.bin")) {
      GTEST_SKIP() << "no package at " << PackageDir << " (build the package_assets target)";
    }
    engine::SetPackageFolder(PackageDir);
    world.MakeCurrent();
    gd = GDManager::Create();
    ASSERT_TRUE(gd && gd->Load());
    pd = std::make_unique<PDManager>(PDCatalogue::FromGDManager(), dir.Path());
    ASSERT_TRUE(pd->LoadOrCreate(LevelPackIds::Story));
    host.gd = gd.get();
    host.pd = pd.get();
    LEEngineHost::SetCurrent(&host);
    LELevelScene::RegisterLevelScenes(world, *gd, MakeLevelSession(host));
  }
  void TearDown() override {
    LEEngineHost::SetCurrent(nullptr);
    engine::SetPackageFolder({});
  }

  // Level 1000:1's scene running a start record and one standard wave of `ids`.
  LEManager& Open(const std::vector<int32_t>& ids, const std::string& seed) {
    const GDLevelPack& story = gd->GetStoryLevelPack();
    pd->GetData().SetActiveLevel(story, story.levelList.front());
    EXPECT_TRUE(world.LoadScene(story.levelList.front().SceneName));
    world.EndFrame();
    LEManager* r = LEManager::Instance();
    EXPECT_NE(r, nullptr);
    GDLEItem start;
    start.Id = 1;
    start.NextId = 2;
    start.GType = GDLEType::LEVEL_Start;
    start.DurationToNextId = -1;
    start.SetB(LEVEL_Start::B_HasAvatar, false);
    start.SetF(LEVEL_Start::F_HP, 10);
    start.SetF(LEVEL_Start::F_MaxHP, 10);
    start.SetF(LEVEL_Start::F_Mana, 40);
    start.SetF(LEVEL_Start::F_ManaRegen, 1);
    start.SetS(LEVEL_Start::S_RandomSeed, seed);
    GDLEItem wave;
    wave.Id = 2;
    wave.NextId = -1;
    wave.GType = GDLEType::WAVE_Standard;
    wave.DurationToNextId = -1;
    wave.SetIArray(ids);
    wave.SetF(WAVE_Standard::F_StartTime, 1);
    wave.SetF(WAVE_Standard::F_UnitInterval, 1);
    wave.SetF(WAVE_Standard::F_TimeToNextWave, -1);
    wave.SetF(WAVE_Standard::F_BonusPoints, 0);
    wave.SetF(WAVE_Standard::F_PathId, 0);
    wave.SetF(WAVE_Standard::F_UnitIntervalVar, 0);
    GDLEPack pack;
    pack.eventList = {start, wave};
    r->scriptOverride = std::move(pack);
    return *r;
  }

  ugtest::TempDir dir;
  engine::World world;
  engine::FrameLoop loop{world};
  LELocalHost host;
  std::unique_ptr<GDManager> gd;
  std::unique_ptr<PDManager> pd;
};

TEST_F(CreatureWalkIntegration, AWaveOfCreaturesWalksThePathAndDamagesTheTrunk) {
  // Beetle (damage from the table) and ant.
  const std::vector<int32_t> ids = {3000101, 3000201, 3000101};
  float damage = 0;
  for (int32_t id : ids) {
    const GDCreatureItem* c = gd->GetCreatureById(id);
    ASSERT_NE(c, nullptr);
    damage += c->Damage;
  }
  LEManager& r = Open(ids, "walk");
  loop.RunFrames(2);
  LEManagerPool* pool = LEManager::Pool();
  ASSERT_NE(pool, nullptr);

  // Released one a second; the first is on its way and moving up its path.
  loop.RunFrames(60 * 3);
  ASSERT_FALSE(pool->GetActiveCreatures().empty());
  CreatureBase* first = pool->GetActiveCreatures().front();
  EXPECT_TRUE(first->IsAlive());
  const float tf = first->GetTFOnPath();
  loop.RunFrames(60);
  EXPECT_GT(first->GetTFOnPath(), tf);

  for (int i = 0; i < 600 && !r.levelCompleted; ++i) {
    loop.RunFrames(60);
  }
  EXPECT_TRUE(r.levelCompleted);
  EXPECT_FLOAT_EQ(r.TrunkHP(), std::max(10.0f - damage, 0.0f));
  auto* wave = dynamic_cast<LE_WaveBase*>(LEManager::List()->GetLE(2));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetUnitWon(), 3);
  EXPECT_TRUE(pool->GetActiveCreatures().empty());
}

TEST_F(CreatureWalkIntegration, PositionsRepeatForTheSameSeed) {
  auto run = [&](const std::string& seed) {
    LEManager& r = Open({3000201, 3000203, 3000201}, seed);
    (void)r;
    loop.RunFrames(60 * 6);
    std::vector<engine::Vector3> out;
    for (CreatureBase* cb : LEManager::Pool()->GetActiveCreatures()) {
      out.push_back(cb->Position());
    }
    return out;
  };
  const std::vector<engine::Vector3> a = run("seed-a");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, run("seed-a"));
  EXPECT_NE(a, run("seed-b"));
}

}  // namespace
