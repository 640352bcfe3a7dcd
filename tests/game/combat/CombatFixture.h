#pragma once
// Towers and bullets in a test world: creatures that record what hits them, a level
// that lends bullets from a small pool and answers range queries by distance, and
// tower records made to measure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatCreature.h"
#include "game/combat/CombatLevel.h"
#include "game/combat/CombatPrefabs.h"
#include "game/combat/TowerBase.h"
#include "game/data/GDCreature.h"
#include "game/data/GDTypes.h"
#include "game/data/GDWeaponStruct.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEPrefabs.h"
#include "tests/support/game/Records.h"

namespace ugtest {

// A creature that records every hit and effect it receives.
class FakeCreature : public engine::Component, public ug::CombatCreature {
 public:
  struct Hit {
    float damageScale = 1;  // 1 for direct and chain hits
    bool poweredUp = false, boosted = false, hitAnim = false, splash = false;
    float damage = 0;  // the record's Damage
  };

  ug::GDCreatureItem data;
  bool active = true;
  bool alive = true;
  float tf = 0;
  std::vector<Hit> hits;
  std::vector<float> shocks;
  std::vector<ug::GDWeaponStruct> poisons, slows;
  float firstHitTime = -1;

  const ug::GDCreatureItem* GetCreatureData() const override { return &data; }
  bool IsStateActive() const override { return active; }
  engine::Vector3 GetPosition() const override { return transform().position(); }
  void SetCurse(float) override {}
  bool IsAlive() const override { return alive; }
  bool IsShown() const override { return gameObject().activeInHierarchy(); }
  engine::Vector3 Normal() const override { return engine::Vector3(0, 0, 1); }
  float GetTFOnPath() const override { return tf; }
  void TakeDamage(const ug::GDTowerItem& wd, bool p, bool b, bool anim) override {
    hits.push_back({1, p, b, anim, false, wd.Damage});
  }
  void TakeSplashDamage(const ug::GDTowerItem& wd, float scale, bool p, bool b, const engine::Vector3&,
                        bool anim) override {
    hits.push_back({scale, p, b, anim, true, wd.Damage});
  }
  void ApplyEffect_Shock(float d) override { shocks.push_back(d); }
  void ApplyEffect_Poison(const ug::GDTowerItem&, ug::GDWeaponStruct& ws) override { poisons.push_back(ws); }
  void ApplyEffect_Slow(const ug::GDTowerItem&, ug::GDWeaponStruct& ws) override { slows.push_back(ws); }
};

// The level as towers and bullets see it: a pool of real bullets, the creatures made
// by the test, range queries by plain distance.
class FakeLevel : public ug::CombatLevel {
 public:
  std::vector<ug::Bullet*> freeBullets, firedBullets;
  std::vector<FakeCreature*> creatures;
  int requests = 0, refused = 0, returned = 0, impactsForward = 0, impactsUp = 0;

  ug::Bullet* RequestBullet() override {
    ++requests;
    if (freeBullets.empty()) {
      ++refused;
      return nullptr;
    }
    ug::Bullet* b = freeBullets.back();
    freeBullets.pop_back();
    firedBullets.push_back(b);
    return b;
  }
  void ReturnBullet(ug::Bullet* b) override {
    ++returned;
    freeBullets.push_back(b);
  }
  void ForEachActiveCreature(const std::function<void(ug::CombatCreature&)>& visit) override {
    for (FakeCreature* c : creatures)
      if (c->IsShown()) visit(*c);
  }
  bool IsCreatureInRange(const ug::CombatCreature* cb, const engine::Vector3& pos, float range) override {
    if (!cb || !cb->IsStateActive()) return false;
    const engine::Vector3 d = cb->GetPosition() - pos;
    return engine::Vec3::Dot(d, d) < range * range;
  }
  void CreaturesWithinRange(const engine::Vector3& pos, float range,
                            const std::function<void(ug::CombatCreature&)>& visit) override {
    for (FakeCreature* c : creatures)
      if (c->IsShown() && engine::Vec3::Distance(c->GetPosition(), pos) <= range) visit(*c);
  }
  void SpawnImpactForward(int, const engine::Vector3&, const engine::Vector3&) override { ++impactsForward; }
  void SpawnImpactUp(int, const engine::Vector3&, const engine::Vector3&) override { ++impactsUp; }
};

// A tower record for these tests: level from the id, build time 2, sell 30, boost x2.
inline TowerItem CombatTower(int32_t id) {
  return TowerItem(id).BuildTime(2).Sell(30).BoostMultiplier(2);
}

class CombatTest : public ::testing::Test {
 protected:
  static constexpr double Frame = 1.0 / 50.0;  // one fixed step per frame

  void SetUp() override {
    world.MakeCurrent();
    host.clips.SetReadsPackage(false);  // the tests give the clips they need
    ug::RegisterCombatPrefabs(prefabs, host);
    ug::TowerBase::GameCamera = nullptr;
  }

  FakeCreature* Creature(const engine::Vector3& pos, float tf = 0, float hp = 10, float directHit = 1) {
    engine::GameObject* go = world.CreateGameObject("Creature" + std::to_string(level.creatures.size()));
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<FakeCreature>();
    c->tf = tf;
    c->data.HP = hp;
    c->data.DirectHitMultiplier = directHit;
    level.creatures.push_back(c);
    return c;
  }
  // Pool bullets made by the game's builder.
  void Bullets(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameObject* go = prefabs.Create("BulletCannon", nullptr);
      ASSERT_NE(go, nullptr);
      auto* b = go->GetComponent<ug::Bullet>();
      b->Init();
      b->SetCombatLevel(&level);
      go->SetActive(false);
      level.freeBullets.push_back(b);
    }
  }
  // A tower built by the game's builder, standing at the origin, record in place.
  template <class T>
  T* Tower(const std::string& key, const ug::GDTowerItem& wd) {
    engine::GameObject* go = prefabs.Create(key, nullptr);
    EXPECT_NE(go, nullptr);
    T* t = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    t->SetCombatLevel(&level);
    t->BuildingStarted(wd);
    t->BuildingCompleted();
    return t;
  }
  void Frames(int n) { loop.RunFrames(n, Frame); }
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / Frame))); }
  int Fired() const { return level.requests - level.refused; }

  // Outlives the world: the towers and bullets play its clips.
  ug::LELocalHost host;
  engine::World world;
  engine::FrameLoop loop{world};
  FakeLevel level;
  // The game's tower and bullet builders.
  ug::LEPrefabs prefabs;
};

}  // namespace ugtest
