#pragma once
// The poison tower: puts its poison effect on every creature in range, every frame.
#include "game/combat/TowerBaseArea.h"

namespace ug {

class TowerPoison : public TowerBaseArea {
 public:
  TowerPoison() : TowerBaseArea(TowerKind::Poison) {}

 protected:
  void ApplyEffect(CombatCreature& cb, bool boosted) override;
};

}  // namespace ug
