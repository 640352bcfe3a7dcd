// The level's object pools: preloading by catalogue key, lending and taking back.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Bullet.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerCannon.h"
#include "game/combat/TowerSlow.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/creatures/DamageTextSS.h"
#include "game/level/LEEngineHost.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LEPrefabs.h"

using namespace ug;

namespace {

// Makes a builder that creates an object under the given parent, or without one when it is null,
// and adds a T to it. The arguments are captured by copy, so the builder can run many times after
// this call has returned; T is named by the caller and the argument types are deduced.
template <class T, class... A>
LEPrefabs::Builder MakeBuilder(A... args) {
  return [=](engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Pooled", parent ? &parent->transform() : nullptr);
    go->AddComponent<T>(args...);
    return go;
  };
}

AssetData_Prefab Asset(const std::string& key, GDATag tag) {
  AssetData_Prefab a;
  a.key = key;
  a.tag = tag;
  return a;
}

// Sets up a pool with two sources that differ on purpose. The prefab registry says what can be
// built, while the catalogue says which keys carry which tag. Creatures are preloaded from counts
// passed by the test, towers and bullets from the catalogue's tags.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    prefabs.Register("PoolCreatureA", MakeBuilder<CreatureBase>());
    prefabs.Register("PoolCreatureB", MakeBuilder<CreatureBase>());
    // This builder succeeds but its object has no CreatureBase, which is a different failure from
    // a key without a builder.
    prefabs.Register("PoolPlainObject", [](engine::GameObject* parent) {
      return engine::GameObject::Create("Plain", parent ? &parent->transform() : nullptr);
    });
    prefabs.Register("PoolTowerA", MakeBuilder<TowerCannon>());
    prefabs.Register("PoolTowerB", MakeBuilder<TowerSlow>());
    prefabs.Register("PoolBulletA", MakeBuilder<Bullet>());
    prefabs.Register("PoolBulletB", MakeBuilder<Bullet>());
    prefabs.Register(DamageTextSS::PrefabKey, &DamageTextSS::Build);
    // The tags are interleaved so that a preload has to filter by tag, and PoolMissingTower is
    // listed without a registered builder to exercise the logged skip.
    catalogue.AssetList = {
        Asset("PoolTowerA", GDATag::Tower),       Asset("PoolBulletA", GDATag::Projectile),
        Asset("PoolTowerB", GDATag::Tower),       Asset("PoolBulletB", GDATag::Projectile),
        Asset("PoolMissingTower", GDATag::Tower), Asset("PoolCreatureA", GDATag::Creature)};
    catalogue.UpdateInternalData();
    host.prefabs = &catalogue;
    pool = world.CreateGameObject("Pool")->AddComponent<LEManagerPool>();
    pool->SetPrefabs(&prefabs);
    pool->SetHost(&host);
  }

  engine::World world;
  LELocalHost host;
  GDAssetPrefab catalogue;
  LEPrefabs prefabs;
  LEManagerPool* pool = nullptr;
};

TEST_F(PoolTest, CreaturesArePreloadedTwicePerCountInactiveAndKeysWithoutACreatureAreSkipped) {
  engine::OrderedMap<std::string, int32_t> counts;
  // B goes in before A, so the order check below would fail if the pool sorted its keys.
  counts.insert_or_assign("PoolCreatureB", 2);
  counts.insert_or_assign("PoolCreatureA", 3);
  counts.insert_or_assign("PoolNoBuilder", 1);
  counts.insert_or_assign("PoolPlainObject", 1);
  engine::LogCapture logs;
  pool->PreloadCreature(counts);
  EXPECT_TRUE(logs.Has("No prefab builder for PoolNoBuilder"));
  EXPECT_TRUE(logs.HasPart("PoolPlainObject"));
  // Each count is doubled: 2 gives 4 for B and 3 gives 6 for A, 10 in all. The two unusable keys
  // add nothing to the total.
  EXPECT_EQ(pool->GetTotalCreaturePool(), 10);
  std::vector<std::string> keys;
  for (const auto& [key, list] : pool->GetCreaturePool()) keys.push_back(key);
  // Only a lower bound is checked, which leaves open whether a skipped key keeps an empty entry.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], "PoolCreatureB");  // first-seen order
  EXPECT_EQ(pool->GetCreaturePool().Find("PoolCreatureA")->size(), 6u);
  EXPECT_EQ(pool->GetCreaturePool().Find("PoolCreatureB")->size(), 4u);
  for (const auto& [key, list] : pool->GetCreaturePool()) {
    for (CreatureBase* cb : list) {
      EXPECT_FALSE(cb->gameObject().activeSelf());
      EXPECT_EQ(cb->gameObject().parent(), &pool->gameObject());
    }
  }
  EXPECT_TRUE(pool->GetActiveCreatures().empty());
}

TEST_F(PoolTest, CreatureLendingTakesTheFirstInactiveAndReturningMakesItFreeAgain) {
  engine::OrderedMap<std::string, int32_t> counts;
  // A count of 1 puts two creatures in the pool, which is why the third request further down finds
  // none.
  counts.insert_or_assign("PoolCreatureA", 1);
  pool->PreloadCreature(counts);
  // Lending does not activate the creature. Being inactive is what marks it as free, so a caller
  // has to call Go before it asks for another one of the same key.
  CreatureBase* first = pool->RequestCreatureFromPool("PoolCreatureA");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->gameObject().activeSelf());  // shown by its wave's Go
  // Still inactive, so it is lent again until the wave shows it.
  EXPECT_EQ(pool->RequestCreatureFromPool("PoolCreatureA"), first);
  EXPECT_EQ(pool->GetActiveCreatures().size(), 1u);  // listed once
  pool->ReturnCreatureToPool(first);
  EXPECT_TRUE(pool->GetActiveCreatures().empty());
  first = pool->RequestCreatureFromPool("PoolCreatureA");
  // Go activates the creature, and from here on the next request has to pass over it and take the
  // second.
  first->Go();
  CreatureBase* second = pool->RequestCreatureFromPool("PoolCreatureA");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  second->Go();
  EXPECT_EQ(pool->RequestCreatureFromPool("PoolCreatureA"), nullptr);  // both in use
  EXPECT_EQ(pool->RequestCreatureFromPool("PoolCreatureB"), nullptr);  // no pool for the key
  EXPECT_EQ(pool->GetActiveCreatures(), (std::vector<CreatureBase*>{first, second}));
  pool->ReturnCreatureToPool(first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(pool->GetActiveCreatures(), (std::vector<CreatureBase*>{second}));
  // Returning deactivates the creature, so the search from the front of the list finds it again
  // while the second is still walking.
  EXPECT_EQ(pool->RequestCreatureFromPool("PoolCreatureA"), first);
}

// The argument is the number of build spots, and each tower key gets that many towers, since a
// player could put the same tower on all of them.
TEST_F(PoolTest, TowersOfEveryTowerKeyArePreloadedPerSpotAndLentUntilAllStand) {
  engine::LogCapture logs;
  pool->PreloadTower(2);
  EXPECT_TRUE(logs.Has("No prefab builder for PoolMissingTower"));
  ASSERT_NE(pool->GetTowerPool().Find("PoolTowerA"), nullptr);
  EXPECT_EQ(pool->GetTowerPool().Find("PoolTowerA")->size(), 2u);
  EXPECT_EQ(pool->GetTowerPool().Find("PoolTowerB")->size(), 2u);
  TowerBase* a = pool->RequestTowerFromPool("PoolTowerA", nullptr);
  ASSERT_NE(a, nullptr);
  // The request leaves activation to the caller, as with creatures. Without this line the second
  // request could be given the same tower.
  a->gameObject().SetActive(true);
  TowerBase* b = pool->RequestTowerFromPool("PoolTowerA", nullptr);
  ASSERT_NE(b, nullptr);
  b->gameObject().SetActive(true);
  EXPECT_EQ(pool->RequestTowerFromPool("PoolTowerA", nullptr), nullptr);
  EXPECT_EQ(pool->GetActiveTowers().size(), 2u);
  pool->ReturnTowerToPool(a);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(pool->GetActiveTowers(), (std::vector<TowerBase*>{b}));
  // GetFreeTower hands out the hooks interface, so the tower is cast to that base before the
  // pointers are compared.
  EXPECT_EQ(pool->GetFreeTower("PoolTowerA"), static_cast<LETowerHooks*>(a));
}

TEST_F(PoolTest, BulletsOfAllKindsShareOneListAndRunningOutIsLogged) {
  // Two projectile keys with two bullets each give the four in the shared list.
  pool->PreloadBullet(2);
  ASSERT_EQ(pool->GetInactiveBullets().size(), 4u);
  // Bullets leave the inactive list when they are lent, so four requests give four different ones
  // without activating any. The set would come out smaller if one were lent twice.
  std::set<Bullet*> lent;
  for (int i = 0; i < 4; ++i) {
    Bullet* b = pool->RequestBullet();
    ASSERT_NE(b, nullptr);
    lent.insert(b);
  }
  EXPECT_EQ(lent.size(), 4u);
  engine::LogCapture logs;
  EXPECT_EQ(pool->RequestBullet(), nullptr);
  EXPECT_TRUE(logs.Has("Out of Bullet in Pool - need to preload more"));
  Bullet* back = *lent.begin();
  pool->ReturnBullet(back);
  pool->ReturnBullet(back);  // a second return does not free it twice
  EXPECT_EQ(pool->GetInactiveBullets().size(), 1u);
  // The pair of requests proves that the double return left a single entry: the first gets the
  // bullet back and the second gets null.
  EXPECT_EQ(pool->RequestBullet(), back);
  EXPECT_EQ(pool->RequestBullet(), nullptr);
}

TEST_F(PoolTest, FloatingTextsAreLentFromTheEndShownAndComeBackAfterTheirDuration) {
  engine::GameObject* cam = world.CreateGameObject("Camera");
  pool->TextCamera = cam;
  pool->PreloadDamageTextSS(2);
  ASSERT_EQ(pool->GetInactiveDamageTexts().size(), 2u);
  // Texts are taken from the back of the inactive list, so this is the one the next request will
  // show.
  DamageTextSS* last = pool->GetInactiveDamageTexts().back();
  EXPECT_EQ(last->GetCamera(), cam);
  EXPECT_FALSE(last->gameObject().activeSelf());

  // The direction is +z, so the fixed 0.15 offset shows up in z alone. The fraction is cut off,
  // not rounded, and 10.9 reads as 10. Only y is checked against the random jitter, whose bound is
  // the product of the two tuning values.
  pool->AddManaTextSS(engine::Vector3(0, 5, 0), engine::Vector3(0, 0, 1), 10.9f);
  ASSERT_EQ(pool->GetActiveDamageTexts(), (std::vector<DamageTextSS*>{last}));
  EXPECT_TRUE(last->gameObject().activeSelf());
  EXPECT_EQ(last->GetText(), "10");
  EXPECT_FALSE(last->IsDamageText());
  EXPECT_EQ(last->GetColor().r, pool->ColorManaText.r);
  EXPECT_NEAR(last->GetPosition().z, 0.15f, 1e-5f);
  const float jitter = last->Tuning().randomXYRng * last->Tuning().randomXYScale;
  EXPECT_LE(std::abs(last->GetPosition().y - 5), jitter);

  // This takes the second and last free text. The call after it finds the pool empty and is
  // dropped, so the active count stays at two.
  pool->AddManaTextSS(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), 1);
  pool->AddManaTextSS(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), 1);  // none free: not shown
  EXPECT_EQ(pool->GetActiveDamageTexts().size(), 2u);

  last->Step(last->Tuning().duration * 0.5f);
  EXPECT_TRUE(last->gameObject().activeSelf());
  // Half a duration plus a whole one passes the end. The text then goes back to the inactive list
  // by itself, while the other one, which was never stepped, stays out.
  last->Step(last->Tuning().duration);
  EXPECT_FALSE(last->gameObject().activeSelf());
  EXPECT_EQ(pool->GetInactiveDamageTexts(), (std::vector<DamageTextSS*>{last}));
}

}  // namespace
