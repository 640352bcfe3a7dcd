#pragma once
// Towers that put a status effect on every creature in range (Poison, Slow). The
// effect is applied afresh every frame, so a creature in range keeps a full-length
// effect; a mana boost strengthens it for five seconds per boost.
#include <memory>
#include <vector>

#include "game/combat/TowerBase.h"
#include "game/combat/TowerLoopingSound.h"
#include "game/data/GDWeaponStruct.h"

namespace ug {

class TowerBaseArea : public TowerBase {
 public:
  static constexpr size_t RangeListCapacity = 20;

  explicit TowerBaseArea(TowerKind kind);
  TowerBaseArea(const TowerBaseArea& other);

  void Update() override;
  void BoostTower() override;
  bool IsBoosted() const override { return manaBoostTimer > 0; }
  void BuildingStarted(const GDTowerItem& nextWD) override;
  void OnCreatureEnterRange(CombatCreature* cb) override;
  void OnCreatureExitRange(CombatCreature* cb) override;

  const std::vector<CombatCreature*>& CreaturesInRange() const { return creaturesInRange; }
  // The tower's own effect numbers, refilled before every application; the creatures
  // it affects may keep a reference to it.
  const GDWeaponStruct& WeaponStruct() const { return weaponStruct; }

  TowerLoopingSound loopingSound;

 protected:
  void Attack() override;
  // Fills weaponStruct and applies the tower's effect to one creature.
  virtual void ApplyEffect(CombatCreature& cb, bool boosted) = 0;

  std::vector<CombatCreature*> creaturesInRange = RangeList();
  GDWeaponStruct weaponStruct;
};

}  // namespace ug
