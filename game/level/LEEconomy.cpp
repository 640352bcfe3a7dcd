/*
 * Applies trunk damage and mana growth; the stored health ratio is recomputed only on a hit, with
 * 0 for a zero maximum.
 */
#include "game/level/LEEconomy.h"

#include <algorithm>

namespace ug {

void LEEconomy::TakeTrunkDamage(float damage) {
  trunkHP_ = std::max(trunkHP_ - damage, 0.0f);
  trunkHPRatio_ = trunkMaxHP_ != 0 ? std::clamp(trunkHP_ / trunkMaxHP_, 0.0f, 1.0f) : 0.0f;
}

bool LEEconomy::Regenerate(float dt) {
  if (!manaRegenActive_) {
    return false;
  }
  spiritMana_ += spiritManaRegen_ * dt;
  return true;
}

}  // namespace ug
