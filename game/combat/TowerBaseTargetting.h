#pragma once
// Towers that fire bullets at one chosen creature (Peashooter, Cannon, Chain). The
// range trigger keeps the list of creatures in range, in order of entry; the target is
// picked from it by the tower's targeting method.
#include <cstdint>
#include <vector>

#include "game/combat/TowerBase.h"

namespace ug {

enum class TargettingMethod : int32_t { First = 0, Nearest = 1, Furthest = 2, Strongest = 3, Weakest = 4 };

class TowerBaseTargetting : public TowerBase {
 public:
  static constexpr float ProjectileSpeed = 2.5f;
  static constexpr size_t RangeListCapacity = 20;
  // Nearest only considers creatures closer than this (squared distance).
  static constexpr float NearestMaxDistanceSq = 10000.0f;

  explicit TowerBaseTargetting(TowerKind kind);
  TowerBaseTargetting(const TowerBaseTargetting& other);

  TargettingMethod targetMode = TargettingMethod::Furthest;

  void BoostTower() override;
  bool IsBoosted() const override { return manaBoostCount > 0; }
  void BuildingStarted(const GDTowerItem& nextWD) override;
  void UpgradingStarted(const GDTowerItem& nextWD) override;
  void SellingStarted() override;
  void OnCreatureEnterRange(CombatCreature* cb) override;
  void OnCreatureExitRange(CombatCreature* cb) override;

  // The creature the targeting method picks from the range list, or null.
  CombatCreature* GetActiveCreatureInRange() const;
  const std::vector<CombatCreature*>& CreaturesInRange() const { return creaturesInRange; }
  CombatCreature* TargetCreature() const { return targetCreature; }

 protected:
  // Fires one bullet at the target when ready; nothing when the pool is empty (the
  // reload is then not reset, so the tower tries again next frame).
  void Attack() override;
  // Cannon and Peashooter: keep the target while it is within the record's Range,
  // else pick a new one, and fire when ready.
  void TargetAndAttack();
  void ClearTargets();

  std::vector<CombatCreature*> creaturesInRange = RangeList();
  CombatCreature* targetCreature = nullptr;
};

}  // namespace ug
