// Creatures on the real package: a standard wave releases real creatures from the
// level's pool onto level 1000:1's creature path; they walk it and damage the trunk.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LE_WaveBase.h"
#include "game/level/LE_WaveStandard.h"
#include "game/player/PDManager.h"
#include "tests/support/game/LevelSession.h"
#include "tests/support/game/Records.h"

using namespace ug;

namespace {

class CreatureWalkIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
  }

  // Level 1000:1's scene running a start record and one standard wave of `ids`.
  LEManager& Open(const std::vector<int32_t>& ids, const std::string& seed) {
    return level.OpenStory(0, {ugtest::LevelStart().Next(2).Health(10).Mana(40).ManaRegen(1).Seed(seed),
                               ugtest::StandardWave(2, ids).Next(-1)});
  }

  ugtest::LevelSession level;
  engine::FrameLoop& loop = level.loop;
  std::unique_ptr<GDManager>& gd = level.gd;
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
  LEManagerPool* pool = LEManagerPool::Of(&r);
  ASSERT_NE(pool, nullptr);

  // Released one a second; the first is on its way and moving up its path.
  loop.RunFrames(60 * 3);
  ASSERT_FALSE(pool->GetActiveCreatures().empty());
  CreatureBase* first = pool->GetActiveCreatures().front();
  EXPECT_TRUE(first->IsAlive());
  const float tf = first->GetTFOnPath();
  loop.RunFrames(60);
  EXPECT_GT(first->GetTFOnPath(), tf);

  for (int i = 0; i < 600 && !r.IsLevelCompleted(); ++i) {
    loop.RunFrames(60);
  }
  EXPECT_TRUE(r.IsLevelCompleted());
  EXPECT_FLOAT_EQ(r.TrunkHP(), std::max(10.0f - damage, 0.0f));
  auto* wave = dynamic_cast<LE_WaveBase*>(r.List().GetLE(2));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetUnitWon(), 3);
  EXPECT_TRUE(pool->GetActiveCreatures().empty());
}

TEST_F(CreatureWalkIntegration, PositionsRepeatForTheSameSeed) {
  auto run = [&](const std::string& seed) {
    LEManager& r = Open({3000201, 3000203, 3000201}, seed);
    loop.RunFrames(60 * 6);
    std::vector<engine::Vector3> out;
    for (CreatureBase* cb : LEManagerPool::Of(&r)->GetActiveCreatures()) {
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
