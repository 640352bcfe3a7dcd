/*
 * Chooses one creature from those in range and fires pooled bullets at it. Trigger events keep the
 * list and replace the target when it leaves; TargetAndAttack checks the target again before each
 * shot, and Attack spends the boost, launches the bullet and restarts the reload. Building,
 * upgrading and selling all empty the list and the target together, so neither outlives the
 * sequence that made it stale.
 */
#include "game/combat/TowerBaseTargetting.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatCreature.h"
#include "game/combat/CombatLevel.h"
#include "game/data/GDCreature.h"

namespace ug {

TowerBaseTargetting::TowerBaseTargetting(TowerKind kind) : TowerBase(kind) {
  creaturesInRange.reserve(RangeListCapacity);
}

// Only the targeting method carries over; the copy starts with no creatures and no target.
TowerBaseTargetting::TowerBaseTargetting(const TowerBaseTargetting& other)
    : TowerBase(other), targetMode(other.targetMode) {
  creaturesInRange.reserve(RangeListCapacity);
}

void TowerBaseTargetting::ClearTargets() {
  creaturesInRange.clear();
  targetCreature = nullptr;
}

void TowerBaseTargetting::BuildingStarted(const GDTowerItem& nextWD) {
  TowerBase::BuildingStarted(nextWD);
  ClearTargets();
}

void TowerBaseTargetting::UpgradingStarted(const GDTowerItem& nextWD) {
  TowerBase::UpgradingStarted(nextWD);
  // The old record is still in place during an upgrade, so it is the missing target that holds the
  // fire.
  ClearTargets();
}

void TowerBaseTargetting::SellingStarted() {
  TowerBase::SellingStarted();
  ClearTargets();
}

void TowerBaseTargetting::OnCreatureEnterRange(CombatCreature* cb) {
  if (!cb) {
    return;
  }
  if (std::find(creaturesInRange.begin(), creaturesInRange.end(), cb) == creaturesInRange.end()) {
    creaturesInRange.push_back(cb);
  }
  // The first arrival becomes the target whatever the method; later arrivals do not displace it.
  if (!targetCreature) {
    targetCreature = cb;
  }
}

void TowerBaseTargetting::OnCreatureExitRange(CombatCreature* cb) {
  if (!cb) {
    return;
  }
  // Removed before a new target is picked, so the leaving creature cannot be chosen again.
  creaturesInRange.erase(std::remove(creaturesInRange.begin(), creaturesInRange.end(), cb),
                         creaturesInRange.end());
  if (targetCreature == cb) {
    targetCreature = GetActiveCreatureInRange();
  }
}

namespace {

// Full health from the creature's record, not what it has left, so damage does not change the
// Strongest or Weakest choice.
float MaxHP(const CombatCreature& c) {
  const GDCreatureItem* d = c.GetCreatureData();
  return d ? d->HP : 0.0f;
}

}  // namespace

CombatCreature* TowerBaseTargetting::GetActiveCreatureInRange() const {
  if (targetMode == TargettingMethod::First) {
    // The list is in order of entry, so the front is the creature that came first.
    return creaturesInRange.empty() ? nullptr : creaturesInRange.front();
  }
  CombatCreature* best = nullptr;
  float bestValue = 0;
  const engine::Vector3 pos = Position();
  for (CombatCreature* c : creaturesInRange) {
    if (!c || !c->IsStateActive()) {
      continue;
    }
    float v = 0;
    bool better = false;
    switch (targetMode) {
      case TargettingMethod::Nearest:
        v = engine::Vec3::SqrMagnitude(c->GetPosition() - pos);
        // Compared as squares to avoid a root: the limit of 10000 means 100 units.
        if (v >= NearestMaxDistanceSq) {
          continue;
        }
        better = !best || v < bestValue;
        break;
      case TargettingMethod::Furthest:
        v = c->GetTFOnPath();
        better = !best || v > bestValue;
        break;
      case TargettingMethod::Strongest:
        v = MaxHP(*c);
        better = !best || v > bestValue;
        break;
      case TargettingMethod::Weakest:
        v = MaxHP(*c);
        better = !best || v < bestValue;
        break;
      case TargettingMethod::First:
        break;
    }
    // The comparisons above are strict, so on a tie the creature that entered earlier stays
    // chosen.
    if (better) {
      best = c;
      bestValue = v;
    }
  }
  return best;
}

void TowerBaseTargetting::BoostTower() {
  ++manaBoostCount;
  ShowBoostValue(static_cast<float>(manaBoostCount), true);
}

void TowerBaseTargetting::Attack() {
  if (!IsReadyToFire() || !targetCreature || !thisTowerData) {
    return;
  }
  // Requested before the boost is spent, so an empty pool costs neither a boost nor the reload.
  Bullet* b = Level().RequestBullet();
  if (!b) {
    return;
  }
  b->SetCombatLevel(&Level());
  bool boosted = false;
  if (manaBoostCount > 0) {
    // One boost pays for one shot: with 2 in stock this shot is boosted and 1 remains.
    --manaBoostCount;
    ShowBoostValue(static_cast<float>(manaBoostCount), false);
    boosted = true;
  }
  b->FireAt(Position(), Up(), targetCreature, ProjectileSpeed, *thisTowerData, hasPowerUp, boosted);
  if (animator) {
    animator->SetTrigger(TriggerFire);
  }
  ResetReloadTimer();
}

void TowerBaseTargetting::TargetAndAttack() {
  if (!thisTowerData || !IsReadyToFire()) {
    return;
  }
  // A target still in range is kept even if another now suits the method better; otherwise a new
  // one is picked and fired at in the same frame.
  if (targetCreature &&
      Level().IsCreatureInRange(targetCreature, Position(), thisTowerData->Range)) {
    Attack();
    return;
  }
  targetCreature = GetActiveCreatureInRange();
  if (targetCreature) {
    Attack();
  }
}

}  // namespace ug
