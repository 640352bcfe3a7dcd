/*
 * Answers the questions of towers and bullets by passing them to a level runner and its pool.
 * Requests that concern bullets or the list of active creatures go to the pool, while range
 * queries and impact effects go to the runner itself. Creatures come back as general hooks and are
 * cast to the combat type before a visitor sees them. A missing runner or pool gives an empty
 * result, and a shared do-nothing level serves callers that have none.
 */
#include "game/combat/CombatLevel.h"

#include <algorithm>
#include <array>

#include "game/combat/CombatCreature.h"
#include "game/level/LEManager.h"

namespace ug {

namespace {

class NoCombatLevel final : public CombatLevel {
 public:
  Bullet* RequestBullet() override { return nullptr; }
  void ReturnBullet(Bullet*) override {}
  void ForEachActiveCreature(const std::function<void(CombatCreature&)>&) override {}
  bool IsCreatureInRange(const CombatCreature*, const engine::Vector3&, float) override { return false; }
  void CreaturesWithinRange(const engine::Vector3&, float, const std::function<void(CombatCreature&)>&) override {}
  void SpawnImpactForward(int, const engine::Vector3&, const engine::Vector3&) override {}
  void SpawnImpactUp(int, const engine::Vector3&, const engine::Vector3&) override {}
};

}  // namespace

CombatLevel& CombatLevel::None() {
  // Built on the first call and shared by every caller, which works because the object holds no
  // state.
  static NoCombatLevel none;
  return none;
}

// The runner's pool gives the bullets when it keeps them.
CombatBulletPool* RunnerCombatLevel::Bullets() const {
  // This casts sideways from the hooks interface to the bullet interface, giving null when the
  // pool is absent or does not implement it. It is looked up on each call, so a pool attached
  // later is picked up.
  return runner_ ? dynamic_cast<CombatBulletPool*>(runner_->lemPool) : nullptr;
}

Bullet* RunnerCombatLevel::RequestBullet() {
  CombatBulletPool* pool = Bullets();
  return pool ? pool->RequestBullet() : nullptr;
}

void RunnerCombatLevel::ReturnBullet(Bullet* b) {
  if (CombatBulletPool* pool = Bullets()) {
    pool->ReturnBullet(b);
  }
}

void RunnerCombatLevel::ForEachActiveCreature(const std::function<void(CombatCreature&)>& visit) {
  LEPoolHooks* pool = runner_ ? runner_->lemPool : nullptr;
  if (!pool) {
    return;
  }
  pool->ForEachActiveCreature([&](LECreatureHooks& h) {
    // Hooks that are not combat creatures are skipped.
    if (CombatCreature* c = CombatCreature::FromHooks(&h)) {
      visit(*c);
    }
  });
}

bool RunnerCombatLevel::IsCreatureInRange(const CombatCreature* cb, const engine::Vector3& pos, float range) {
  return runner_ && runner_->IsCreatureInRange(cb, pos, range);
}

void RunnerCombatLevel::CreaturesWithinRange(const engine::Vector3& pos, float range,
                                             const std::function<void(CombatCreature&)>& visit) {
  if (!runner_) {
    return;
  }
  // A creature with several colliders is reported once.
  std::array<CombatCreature*, LEManager::CBForPhysicsMaxSize> seen{};
  size_t count = 0;
  for (LECreatureHooks* h : runner_->CreatureWithinRange(pos, range)) {
    CombatCreature* c = CombatCreature::FromHooks(h);
    // The search covers only the filled part of the array. Hits A, B, A leave A and B in it,
    // visited in that order. Writing at count relies on the runner returning at most
    // CBForPhysicsMaxSize entries.
    if (!c || std::find(seen.begin(), seen.begin() + count, c) != seen.begin() + count) {
      continue;
    }
    seen[count++] = c;
  }
  // Visiting starts only after the runner's result has been read to its end, so a visitor that
  // runs another range query cannot disturb the loop above.
  for (size_t i = 0; i < count; ++i) {
    visit(*seen[i]);
  }
}

void RunnerCombatLevel::SpawnImpactForward(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) {
  if (runner_) {
    runner_->SpawnImpactForward(impactIdx, pos, normal);
  }
}

void RunnerCombatLevel::SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) {
  if (runner_) {
    runner_->SpawnImpactUp(impactIdx, pos, normal);
  }
}

}  // namespace ug
