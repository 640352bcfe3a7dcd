/*
 * Puts weaponStruct through the slow calculation before the creature receives it together with the
 * tower's data.
 */
#include "game/combat/TowerSlow.h"

#include "game/combat/CombatCreature.h"
#include "game/level/WeaponSystem.h"

namespace ug {

void TowerSlow::ApplyEffect(CombatCreature& cb, bool boosted) {
  Weapons().CalculateSlow(hasPowerUp, boosted, *thisTowerData, weaponStruct);
  cb.ApplyEffect_Slow(*thisTowerData, weaponStruct);
}

}  // namespace ug
