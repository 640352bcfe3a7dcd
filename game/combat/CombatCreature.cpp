/*
 * Finds the creature behind a collider by searching from the collider's own object upwards.
 */
#include "game/combat/CombatCreature.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace ug {

CombatCreature* CombatCreature::FromCollider(const engine::Collider& collider) {
  return collider.gameObject().GetComponentInParent<CombatCreature>(true);
}

}  // namespace ug
