// Towers and bullets in a level runner with its pool: bullets are the pool's (built by
// the game's builders at load), go back to it when they land, and a splash finds the
// creatures by the runner's physics query, each creature once however many colliders
// it has.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/CombatLevel.h"
#include "game/combat/CombatPrefabs.h"
#include "game/combat/TowerCannon.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/creatures/LEManagerPool.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace ugtest {
namespace {

class CombatRunnerTest : public LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    physics.MakeCurrent();
    ug::RegisterCombatPrefabs(session.Prefabs(), host);
    for (const char* key : {"BulletPeashooter", "BulletCannon"}) {
      ug::AssetData_Prefab p;
      p.key = key;
      p.tag = ug::GDATag::Projectile;
      prefabs.AssetList.push_back(p);
    }
    prefabs.UpdateInternalData();
    host.prefabs = &prefabs;
    Build({Start(-1)});
    pool = runner->gameObject().AddComponent<ug::LEManagerPool>();
    Frames(1);  // the runner sets up and preloads
  }

  FakeCreature* Creature(const engine::Vector3& pos, int colliders) {
    engine::GameObject* go = world.CreateGameObject("Creature");
    go->SetLayer(9);
    go->transform().SetPosition(pos);
    for (int i = 0; i < colliders; ++i) {
      engine::GameObject* part = world.CreateGameObject("Part", &go->transform());
      part->SetLayer(9);
      part->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    }
    return go->AddComponent<FakeCreature>();
  }

  engine::PhysicsWorld physics;
  ug::GDAssetPrefab prefabs;
  ug::LEManagerPool* pool = nullptr;
};

TEST_F(CombatRunnerTest, CannonShotComesFromTheRunnersPoolSplashesEachCreatureOnceAndGoesBack) {
  ASSERT_EQ(pool->GetInactiveBullets().size(), 40u);  // 20 per projectile key, no spots
  engine::GameObject* go = session.Prefabs().Create("TowerCannon", nullptr);
  auto* t = go->GetComponent<ug::TowerCannon>();
  t->InitByLEManager(runner);  // as the pool does: the runner's level
  t->BuildingStarted(CombatTower(ug::HardedBaseTowerCode::Cannon)
                         .Damage(14)
                         .Range(2)
                         .ReloadTime(5)
                         .Splash(0.5f)
                         .BulletVisualId(1));
  t->BuildingCompleted();
  FakeCreature* target = Creature({0, 0, 0.5f}, 2);
  FakeCreature* beside = Creature({0.1f, 0, 0.5f}, 1);
  physics.SyncTransforms();
  t->OnCreatureEnterRange(target);

  Frames(1);
  ASSERT_EQ(pool->GetActiveBullets().size(), 1u);
  Frames(30);                          // 0.2 s of flight, the impact and the clean-up
  EXPECT_EQ(target->hits.size(), 1u);  // two colliders, one hit
  EXPECT_EQ(beside->hits.size(), 1u);
  EXPECT_TRUE(pool->GetActiveBullets().empty());
  EXPECT_EQ(pool->GetInactiveBullets().size(), 40u);
}

}  // namespace
}  // namespace ugtest
