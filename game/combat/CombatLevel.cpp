#include "game/combat/CombatLevel.h"

#include <algorithm>
#include <array>

#include "game/combat/CombatCreature.h"
#include "game/level/LEManager.h"

namespace ug {

namespace {

// The level in play: the runner's pool, range queries and impact effects. Without a
// runner, towers get no bullets and bullets touch nothing.
class RunnerCombatLevel final : public CombatLevel {
 public:
  // The runner's pool gives the bullets when it keeps them.
  static CombatBulletPool* Bullets() { return dynamic_cast<CombatBulletPool*>(LEManager::PoolService()); }
  Bullet* RequestBullet() override {
    CombatBulletPool* pool = Bullets();
    return pool ? pool->RequestBullet() : nullptr;
  }
  void ReturnBullet(Bullet* b) override {
    if (CombatBulletPool* pool = Bullets()) {
      pool->ReturnBullet(b);
    }
  }
  void ForEachActiveCreature(const std::function<void(CombatCreature&)>& visit) override {
    LEPoolHooks* pool = LEManager::PoolService();
    if (!pool) {
      return;
    }
    pool->ForEachActiveCreature([&](LECreatureHooks& h) {
      if (CombatCreature* c = CombatCreature::FromHooks(&h)) {
        visit(*c);
      }
    });
  }
  bool IsCreatureInRange(const CombatCreature* cb, const engine::Vector3& pos, float range) override {
    LEManager* lem = LEManager::Instance();
    return lem && lem->IsCreatureInRange(cb, pos, range);
  }
  void CreaturesWithinRange(const engine::Vector3& pos, float range,
                            const std::function<void(CombatCreature&)>& visit) override {
    LEManager* lem = LEManager::Instance();
    if (!lem) {
      return;
    }
    // A creature with several colliders is reported once.
    std::array<CombatCreature*, LEManager::CBForPhysicsMaxSize> seen{};
    size_t count = 0;
    for (LECreatureHooks* h : lem->CreatureWithinRange(pos, range)) {
      CombatCreature* c = CombatCreature::FromHooks(h);
      if (!c || std::find(seen.begin(), seen.begin() + count, c) != seen.begin() + count) {
        continue;
      }
      seen[count++] = c;
    }
    for (size_t i = 0; i < count; ++i) {
      visit(*seen[i]);
    }
  }
  void SpawnImpactForward(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) override {
    if (LEManager* lem = LEManager::Instance()) {
      lem->SpawnImpactForward(impactIdx, pos, normal);
    }
  }
  void SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) override {
    if (LEManager* lem = LEManager::Instance()) {
      lem->SpawnImpactUp(impactIdx, pos, normal);
    }
  }
};

CombatLevel* overrideLevel = nullptr;

}  // namespace

CombatLevel& CombatLevel::Current() {
  static RunnerCombatLevel runner;
  return overrideLevel ? *overrideLevel : runner;
}

void CombatLevel::SetCurrent(CombatLevel* level) {
  overrideLevel = level;
}

}  // namespace ug
