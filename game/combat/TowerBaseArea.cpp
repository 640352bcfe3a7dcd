/*
 * Applies a tower's effect to all creatures on its range list, frame after frame. Trigger events
 * keep the list, and Update runs down the boost time before Attack hands each creature to the
 * derived tower's ApplyEffect.
 */
#include "game/combat/TowerBaseArea.h"

#include <algorithm>

#include "game/combat/CombatCreature.h"
#include "game/level/WeaponSystem.h"

namespace ug {

TowerBaseArea::TowerBaseArea(TowerKind kind) : TowerBase(kind) {
  creaturesInRange.reserve(RangeListCapacity);
}

TowerBaseArea::TowerBaseArea(const TowerBaseArea& other)
    : TowerBase(other), loopingSound(other.loopingSound) {
  creaturesInRange.reserve(RangeListCapacity);
}

void TowerBaseArea::BuildingStarted(const GDTowerItem& nextWD) {
  TowerBase::BuildingStarted(nextWD);
  // A reused tower must not keep pointers to creatures from its previous life.
  creaturesInRange.clear();
}

void TowerBaseArea::OnCreatureEnterRange(CombatCreature* cb) {
  // A creature is listed once, so a repeated entry event cannot apply the effect twice in a frame.
  if (cb && std::find(creaturesInRange.begin(), creaturesInRange.end(), cb) == creaturesInRange.end()) {
    creaturesInRange.push_back(cb);
  }
}

void TowerBaseArea::OnCreatureExitRange(CombatCreature* cb) {
  creaturesInRange.erase(std::remove(creaturesInRange.begin(), creaturesInRange.end(), cb),
                         creaturesInRange.end());
}

void TowerBaseArea::BoostTower() {
  // Boosts add up: two bought together last 10 seconds.
  manaBoostTimer += AreaBoostSeconds;
  ShowBoostValue(manaBoostTimer, true);
}

void TowerBaseArea::Update() {
  if (!CommonUpdate()) {
    return;
  }
  const float dt = DeltaTime();
  loopingSound.Step(dt, SoundSource);
  manaBoostTimer = std::max(0.0f, manaBoostTimer - dt);
  ShowBoostValue(manaBoostTimer, false);
  Attack();
}

void TowerBaseArea::Attack() {
  // Nothing here restarts the reload, so once the timer reaches 0 the effect is applied every
  // frame.
  if (!thisTowerData || !IsReadyToFire()) {
    return;
  }
  const bool boosted = manaBoostTimer > 0;
  // By index: the list stays safe to walk if an intake makes the pool forget a creature.
  for (size_t i = 0; i < creaturesInRange.size(); ++i) {
    CombatCreature* c = creaturesInRange[i];
    if (c) {
      ApplyEffect(*c, boosted);
    }
  }
}

}  // namespace ug
