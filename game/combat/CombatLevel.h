#pragma once
// What towers and bullets ask of the level: bullets from the level's pool, the
// creatures in play, range queries and impact effects. In a level this is the runner
// (LEManager) and its pool (RunnerCombatLevel), which a tower is given when the pool
// makes it (TowerBase::InitByLEManager) and a bullet by the tower that fires it;
// tests give their own.
#include <functional>

#include "engine/core/Maths.h"

namespace ug {

class Bullet;
class CombatCreature;
class LEManager;

// Where towers take their bullets from and give them back (the level's pool).
class CombatBulletPool {
 public:
  virtual ~CombatBulletPool() = default;
  // A free bullet, or null (the pool logs that it ran out).
  virtual Bullet* RequestBullet() = 0;
  virtual void ReturnBullet(Bullet* b) = 0;
};

class CombatLevel {
 public:
  virtual ~CombatLevel() = default;
  // A free bullet, or null (the pool logs that it ran out).
  virtual Bullet* RequestBullet() = 0;
  virtual void ReturnBullet(Bullet* b) = 0;
  // The creatures in play, in the pool's order.
  virtual void ForEachActiveCreature(const std::function<void(CombatCreature&)>& visit) = 0;
  // True when the creature is Active and its squared distance to pos is below range².
  virtual bool IsCreatureInRange(const CombatCreature* cb, const engine::Vector3& pos, float range) = 0;
  // The creatures whose colliders on the creature layer overlap the sphere, at most
  // 20, in the physics query's order.
  virtual void CreaturesWithinRange(const engine::Vector3& pos, float range,
                                    const std::function<void(CombatCreature&)>& visit) = 0;
  // Impact effects (the index is the record's BulletVisualId).
  virtual void SpawnImpactForward(int impactIdx, const engine::Vector3& pos,
                                  const engine::Vector3& normal) = 0;
  virtual void SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) = 0;

  // What a tower or bullet that was given no level sees: no bullets, no creatures,
  // no effects.
  static CombatLevel& None();
};

// The level of a runner: its pool's bullets and creatures, its range queries and
// impact effects. Without a runner (or before its pool attached) towers get no
// bullets and bullets touch nothing.
class RunnerCombatLevel final : public CombatLevel {
 public:
  explicit RunnerCombatLevel(LEManager* runner = nullptr) : runner_(runner) {}
  void SetRunner(LEManager* runner) { runner_ = runner; }
  LEManager* Runner() const { return runner_; }

  Bullet* RequestBullet() override;
  void ReturnBullet(Bullet* b) override;
  void ForEachActiveCreature(const std::function<void(CombatCreature&)>& visit) override;
  bool IsCreatureInRange(const CombatCreature* cb, const engine::Vector3& pos, float range) override;
  void CreaturesWithinRange(const engine::Vector3& pos, float range,
                            const std::function<void(CombatCreature&)>& visit) override;
  void SpawnImpactForward(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) override;
  void SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) override;

 private:
  CombatBulletPool* Bullets() const;
  LEManager* runner_;
};

}  // namespace ug
