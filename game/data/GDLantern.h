/*
 * Defines single lanterns and combinations of up to five of them, both carrying the weapon stats
 * inherited from GDWeaponStruct. Each record's Fields hands its own members to a visitor under
 * fixed names and then the base part, so one description serves any visitor.
 */
#pragma once
// Lantern table and lantern-combination table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/data/GDWeaponStruct.h"

namespace ug {

struct GDLanternItem : GDWeaponStruct {
  static constexpr const char* ClassName = "GDLanternItem";

  int32_t Id = 0;  // also the lantern's reward code
  int32_t ElementType = 0;  // ug::ElementalType
  // Picks the gain in GDLanternUpgradeFactor; a level outside the range gets no gain.
  int32_t ElementLevel = 0;  // 0..3
  int32_t UpgradeRequiredType = 0;  // ug::LanternUpgradeType
  // With minimum 10, maximum 20 and element level 1, an amount of 15 gives the factor 1 + 5/10 x
  // 0.5 = 1.25.
  int32_t UpgradeMin = 0;
  int32_t UpgradeMax = 0;
  engine::NullableString SpriteKey;
  engine::NullableString PrefabKey;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("ElementType", ElementType);
    v("ElementLevel", ElementLevel);
    v("UpgradeRequiredType", UpgradeRequiredType);
    v("UpgradeMin", UpgradeMin);
    v("UpgradeMax", UpgradeMax);
    v("SpriteKey", SpriteKey);
    v("PrefabKey", PrefabKey);
    v.Base(GDWeaponStruct::ClassName, static_cast<GDWeaponStruct&>(*this));
  }
  bool operator==(const GDLanternItem&) const = default;
};

struct GDLanternPack {
  static constexpr const char* ClassName = "GDLanternPack";

  std::vector<GDLanternItem> lanternList;

  template <class V>
  void Fields(V& v) {
    v("lanternList", lanternList);
  }
  bool operator==(const GDLanternPack&) const = default;
};

// A new combination has five -1 slots but a total of 0, not -5, so the total must be recomputed
// before it is relied on.
struct GDLanternComboItem : GDWeaponStruct {
  static constexpr const char* ClassName = "GDLanternComboItem";
  static constexpr int32_t MaxSlot = 5;

  int32_t Id = 0;
  // Lantern ids, ascending; unused places hold -1.
  std::vector<int32_t> Slots = std::vector<int32_t>(MaxSlot, -1);
  // Sum of the five slots (the -1 entries included); recomputed after every load.
  int32_t TotalLanternId = 0;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Slots", Slots, engine::AsArray);
    v("TotalLanternId", TotalLanternId);
    v.Base(GDWeaponStruct::ClassName, static_cast<GDWeaponStruct&>(*this));
  }
  // Compares the stored total as well, so equal slots with a stale total count as different.
  bool operator==(const GDLanternComboItem&) const = default;
};

struct GDLanternComboPack {
  static constexpr const char* ClassName = "GDLanternComboPack";

  std::vector<GDLanternComboItem> comboList;

  template <class V>
  void Fields(V& v) {
    v("comboList", comboList);
  }
  bool operator==(const GDLanternComboPack&) const = default;
};

}  // namespace ug
