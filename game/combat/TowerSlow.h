#pragma once
// The slow tower: puts its slow effect on every creature in range, every frame.
#include "game/combat/TowerBaseArea.h"

namespace ug {

class TowerSlow : public TowerBaseArea {
 public:
  TowerSlow() : TowerBaseArea(TowerKind::Slow) {}

 protected:
  void ApplyEffect(CombatCreature& cb, bool boosted) override;
};

}  // namespace ug
