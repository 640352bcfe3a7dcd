#pragma once
// Builds the coloured stats text of a stat vector against a base one (rich-text colour
// and subscript tags), and the upgraded stats of a lantern.
#include <string>
#include <vector>

#include "game/data/GDLantern.h"
#include "game/data/GDWeaponStruct.h"

namespace ug {

class WeaponSystemString {
 public:
  static bool includeDecimal;

  static bool WeaponStructToString(std::string& sb, const GDWeaponStruct& wsBase, const GDWeaponStruct& wsCurr);
  static bool WeaponStructToStringDecimal(std::string& sb, const GDWeaponStruct& wsBase,
                                          const GDWeaponStruct& wsCurr);
  static bool WeaponStructToStringLong(std::string& sb, const GDWeaponStruct& wsBase, const GDWeaponStruct& wsCurr,
                                       const std::vector<int32_t>& spType, const std::vector<int32_t>& spC1,
                                       const std::vector<int32_t>& spC2, const std::vector<float>& spC3,
                                       const std::vector<float>& spC4);
  // A copy of `wsBase` with its eight float stats scaled for `amount` applied upgrades.
  static void WeaponStructUpgradedValue(const GDLanternItem& wsBase, int32_t amount, GDLanternItem& output);
  // The upgrade factor used by the rule above (1 when the upgrade span is below 1).
  static float UpgradeFactor(const GDLanternItem& item, int32_t amount);

  // Writes the stat lines; returns how many were written.
  static int AppendField(std::string& sb, const GDWeaponStruct& wsCurr, const GDWeaponStruct& wsBase,
                         const std::string& strTerminator, const std::string& sectionTerminator);
};

}  // namespace ug
