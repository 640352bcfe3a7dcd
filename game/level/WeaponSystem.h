#pragma once
// Turns the equipped lanterns into one set of bonus stats, matches lantern combos, collects
// lantern specials, and computes the battle numbers (reload, range, damage, slow, poison).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/data/GDCreature.h"
#include "game/data/GDLantern.h"
#include "game/data/GDTower.h"
#include "game/data/GDTypes.h"
#include "game/data/GDWeaponStruct.h"

namespace ug {



// Stat-vector arithmetic: the eight float stats; the special fields are left alone.
void WeaponReset(GDWeaponStruct& ws);
void WeaponCombine(GDWeaponStruct& ws, const GDWeaponStruct& other);
void WeaponSubstract(GDWeaponStruct& ws, const GDWeaponStruct& other);

// The lantern-combo tables, by number of used slots (two to five), each in file order.
using LanternComboList = std::vector<const GDLanternComboItem*>;
struct LanternComboLists {
  const LanternComboList* two = nullptr;
  const LanternComboList* three = nullptr;
  const LanternComboList* four = nullptr;
  const LanternComboList* five = nullptr;
};

class WeaponSystem {
 public:
  using Slots = std::array<int32_t, 5>;

  // Element combo factors by number of equipped lanterns of that element; all zero.
  static std::array<float, 6> EarthComboMultiplier;
  static std::array<float, 6> FireComboMultiplier;
  static std::array<float, 6> WaterComboMultiplier;

  // Looks up a player's owned lantern (its active stats) by id, or null.
  using LanternLookup = std::function<const GDLanternItem*(int32_t id)>;

  void SetComboLists(const LanternComboLists& lists) { combos_ = lists; }

  // Equips from the player's slot ids; `lookup` finds owned lanterns without creating them.
  void InitFromSlots(const Slots& slotIds, const LanternLookup& lookup);
  void SetOrderedSlots(int32_t s1, int32_t s2, int32_t s3, int32_t s4, int32_t s5);
  void CalculateLanternCombo();

  const GDWeaponStruct& GetCombinedCombo() const { return wsAllCombined; }
  const std::string& GetComboStats() const { return comboStats; }
  int EquipLanternCount() const;
  int EquipLanternCountByElementalType(int32_t elementType) const;
  float LanternSpecial_AdditionalManaRegen() const { return lsManaRegen; }
  bool LanternSpecial_HasManaBoost() const { return lsManaBoost; }
  const Slots& OrdererLanternForAnalytics() const { return OrderedSlots; }

  float CalculateReload(bool withPowerUp, float time) const;
  float CalculateRange(bool withPowerUp, float range) const;
  float CalculateDamage(bool withPowerUp, bool withBoost, float baseDamage, float boostMultiplier,
                        float damageScale) const;
  static float CreatureAbilityModifier(float damage, const GDTowerItem& wd, const GDCreatureItem& gdci);
  void CalculateSlow(bool withPowerUp, bool withBoost, const GDTowerItem& gdTI, GDWeaponStruct& ws) const;
  void CalculatePoison(bool withPowerUp, bool withBoost, const GDTowerItem& gdTI, GDWeaponStruct& ws) const;

  GDWeaponStruct wsBase, wsCombo, wsNewSpecialCombo, wsBaseWithCombo, wsAllCombined;
  std::vector<int32_t> SpecialFunction, SpecialCode1, SpecialCode2;
  std::vector<float> SpecialCode3, SpecialCode4;
  bool hasSpecialComboBonus = false;
  bool lsManaBoost = false;
  float lsManaRegen = 0;
  Slots OrderedSlots{-1, -1, -1, -1, -1};
  std::array<const GDLanternItem*, 5> equippedLantern{};
  std::string comboStats;

  // The subset test of one combo against the sorted equipped ids; on success
  // `unmatched` holds the equipped ids with the matched ones replaced by -1, sorted.
  static bool MatchLanternsWithLanternComboItem(const Slots& equiped, int equipedTotal, int equipedCount,
                                                const GDLanternComboItem& combo, Slots& unmatched);

 private:
  void AddSpecialFunction(const GDWeaponStruct* data);
  void Calculate_1_Base();
  void Calculate_2_LanternCombo();
  bool CalculateNewSpecialCombo();
  void Calculate_4_All();
  bool Match(const LanternComboList* list, const Slots& slots, int total, int count, bool chain2);
  bool Match5(const Slots& s, int total, int n);
  bool Match4(const Slots& s, int total, int n);
  bool Match3(const Slots& s, int total, int n);
  bool Match2(const Slots& s, int total, int n);

  LanternComboLists combos_;
};

}  // namespace ug
