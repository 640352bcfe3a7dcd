#pragma once
// A level runner with a tower pool, a few placement spots, a small tower table, a
// player who owns some of those towers and a stand-in avatar whose range is set by
// hand. Shared by the placement and the tower-action tests.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerContainer.h"
#include "game/combat/TowerPlacement.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Tower.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LEPrefabs.h"
#include "game/nav/LevelSceneData.h"
#include "game/player/PDManager.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace ugtest {

// A tower that records what the placement asks of it.
class RecordingTower : public ug::TowerBase {
 public:
  explicit RecordingTower(ug::TowerKind kind = ug::TowerKind::Peashooter) : TowerBase(kind) {}
  void BoostTower() override { ++boosts; }
  bool IsBoosted() const override { return boosts > 0; }
  void OnCreatureEnterRange(ug::CombatCreature*) override {}
  void OnCreatureExitRange(ug::CombatCreature*) override {}
  int boosts = 0;

 protected:
  void Attack() override {}
};

// The avatar as the spots and the HUD see it: she covers the spots in `covered`.
class StandInAvatar : public ug::LEAvatarHooks {
 public:
  void LevelInitialise(ug::CylinderNavGrid*) override {}
  void ShowOnScene() override {}
  void HideFromScene() override {}
  bool GotoTowerPlacement(ug::LESpotHooks* tp) override {
    current = tp;
    ++moves;
    return true;
  }
  float GetCummulativeDistanceTravelled() const override { return 0; }
  ug::LESpotHooks* GetCurrentTowerPlacement() const override { return current; }
  bool IsTowerPlacementInList(const ug::LESpotHooks* tp) const override { return covered.count(tp) > 0; }
  // She starts or stops covering a spot, as her range trigger would report it.
  void Cover(ug::TowerPlacement* tp, bool on) {
    if (on) {
      covered.insert(tp);
    } else {
      covered.erase(tp);
    }
    tp->SetLanternPowerUp(on);
  }
  std::set<const ug::LESpotHooks*> covered;
  ug::LESpotHooks* current = nullptr;
  int moves = 0;
};

namespace tower {
constexpr int32_t Pea1 = ug::HardedBaseTowerCode::Peashooter;
constexpr int32_t Pea2 = Pea1 + 1;
constexpr int32_t Pea3 = Pea1 + 2;  // the last level in the table
constexpr int32_t Slow1 = ug::HardedBaseTowerCode::Slow;
constexpr int32_t Cannon1 = ug::HardedBaseTowerCode::Cannon;
constexpr int32_t Cannon2 = Cannon1 + 1;
}  // namespace tower

// Members are public so table cases (free lambdas) can arrange and read them.
class TowerActionTest : public LevelRunnerTest {
 public:
  using LevelRunnerTest::hud;
  using LevelRunnerTest::runner;
  static constexpr int SpotCount = 3;

  void SetUp() override {
    LevelRunnerTest::SetUp();
    gd = ug::GDManager::Create();
    //            id             lvl cost sell build range boostMul prefab
    towers = {Tower(tower::Pea1, 1, 10, 5, 3, 1.0f, 0.5f, "TestTowerPeashooter"),
              Tower(tower::Pea2, 2, 15, 12, 2, 1.2f, 0.5f, "TestTowerPeashooter"),
              Tower(tower::Pea3, 3, 25, 20, 2, 1.4f, 0.5f, "TestTowerPeashooter"),
              Tower(tower::Slow1, 1, 12, 6, 1, 1.0f, 0.5f, "TestTowerSlow"),
              Tower(tower::Cannon1, 1, 30, 15, 1, 1.5f, 0.5f, "TestTowerCannon"),
              Tower(tower::Cannon2, 2, 40, 30, 1, 1.6f, 0.5f, "TestTowerCannon")};
    for (const ug::GDTowerItem& t : towers) gd->dTower[t.Id] = &t;
    host.gd = gd.get();

    pd = std::make_unique<ug::PDManager>();
    // Owned and shown: Peashooter 1-3 and Cannon 1. Slow is in the table but not owned.
    for (int32_t id : {tower::Pea1, tower::Pea2, tower::Pea3, tower::Cannon1})
      pd->GetData().Tower.CreateNew(id)->IsHidden = false;
    host.pd = pd.get();

    for (const auto& [key, kind] : {std::pair{"TestTowerPeashooter", ug::TowerKind::Peashooter},
                                    std::pair{"TestTowerSlow", ug::TowerKind::Slow},
                                    std::pair{"TestTowerCannon", ug::TowerKind::Cannon}}) {
      const ug::TowerKind k = kind;
      session.Prefabs().Register(key, [k](engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create("Tower", parent ? &parent->transform() : nullptr);
        engine::GameObject* container = engine::GameObject::Create("Container", &go->transform());
        container->AddComponent<ug::TowerContainer>();
        go->AddComponent<RecordingTower>(k);
        return go;
      });
      ug::AssetData_Prefab p;
      p.key = key;
      p.tag = ug::GDATag::Tower;
      prefabs.AssetList.push_back(p);
    }
    prefabs.UpdateInternalData();
    host.prefabs = &prefabs;
  }

  void TearDown() override {
    pd.reset();
    gd.reset();
    LevelRunnerTest::TearDown();
  }

  static ug::GDTowerItem Tower(int32_t id, int32_t level, float cost, float sell, float buildTime,
                               float range, float boostMul, const std::string& key) {
    ug::GDTowerItem t;
    t.Id = id;
    t.Level = level;
    t.Cost = cost;
    t.Sell = sell;
    t.BuildTime = buildTime;
    t.Range = range;
    t.BoostCostMultiplier = boostMul;
    t.BoostMultiplier = 2;
    t.ReloadTime = 1;
    t.PrefabKey = key;
    return t;
  }

  // The runner with its pool and spots, set up by its first frame, with `mana`.
  void StartLevel(float mana = 100, bool hasAvatar = true) {
    Build({LevelStart().Next(2).Mana(mana).ManaRegen(0).Avatar(hasAvatar), Step(2, 0, -1)});
    engine::GameObject* poolObject = world.CreateGameObject("Pool", &runner->gameObject().transform());
    pool = poolObject->AddComponent<ug::LEManagerPool>();
    pool->AttachTo(runner);
    for (int i = 0; i < SpotCount; ++i) {
      engine::GameObject* go =
          world.CreateGameObject("Spot" + std::to_string(i), &runner->gameObject().transform());
      ug::LevelSceneSpot data;
      data.GridId = engine::Vector2(static_cast<float>(i), 1);
      spots.push_back(ug::TowerPlacement::SetUpSpot(*go, data));
    }
    Frames(1);
    // The stand-in replaces whatever avatar the level's builders made.
    runner->avatarService = &avatar;
    pool->PreloadTower(SpotCount);
    tm = hud->hudTower;
    ASSERT_NE(tm, nullptr);
  }

  const ug::GDTowerItem& Data(int32_t id) const { return *gd->GetTowerById(id); }
  ug::LETowerRules& rules() { return runner->TowerRules(); }
  RecordingTower* TowerAt(int i) const {
    return static_cast<RecordingTower*>(spots[static_cast<size_t>(i)]->Tower);
  }
  // Runs the spot's busy state to its end.
  static void Finish(ug::TowerPlacement* tp) {
    for (int i = 0; i < 1000 && tp->IsBusy(); ++i) tp->Step(0.1f);
  }
  // A ready tower of `id` (and its lower levels) on spot i, built for free.
  void Stand(int i, int32_t id) {
    ug::TowerPlacement* tp = spots[static_cast<size_t>(i)];
    const int32_t base = id - (id % 100) + 1;
    ASSERT_TRUE(tp->BuildFromPool(Data(base)));
    Finish(tp);
    for (int32_t next = base + 1; next <= id; ++next) {
      tp->UpgradeTower(Data(next));
      Finish(tp);
    }
    ASSERT_TRUE(tp->IsReady());
  }

  std::unique_ptr<ug::GDManager> gd;
  std::unique_ptr<ug::PDManager> pd;
  std::vector<ug::GDTowerItem> towers;
  ug::GDAssetPrefab prefabs;
  ug::LEManagerPool* pool = nullptr;
  StandInAvatar avatar;
  std::vector<ug::TowerPlacement*> spots;
  ug::HUD_Tower* tm = nullptr;
};

}  // namespace ugtest
