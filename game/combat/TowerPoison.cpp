/*
 * Runs the poison calculation on weaponStruct first, then hands that same struct to the creature's
 * poison effect.
 */
#include "game/combat/TowerPoison.h"

#include "game/combat/CombatCreature.h"
#include "game/level/WeaponSystem.h"

namespace ug {

void TowerPoison::ApplyEffect(CombatCreature& cb, bool boosted) {
  Weapons().CalculatePoison(hasPowerUp, boosted, *thisTowerData, weaponStruct);
  cb.ApplyEffect_Poison(*thisTowerData, weaponStruct);
}

}  // namespace ug
