#pragma once
// How applied upgrades raise a lantern's stats: one rule for the player's active copy
// and for the upgrade preview.
#include <array>
#include <cstdint>

#include "game/data/GDLantern.h"

namespace ug {

// 1 + (amount - UpgradeMin) / (UpgradeMax - UpgradeMin) x gain[ElementLevel], with gains
// 0, 0.5, 0.4, 0.3 for element levels 0 to 3 (0 outside); 1 when the span is below 1.
inline float GDLanternUpgradeFactor(const GDLanternItem& item, int32_t amount) {
  static constexpr std::array<float, 4> gain = {0.0f, 0.5f, 0.4f, 0.3f};
  const int32_t span = item.UpgradeMax - item.UpgradeMin;
  if (span < 1) return 1.0f;
  const float g = item.ElementLevel >= 0 && item.ElementLevel < 4 ? gain[static_cast<size_t>(item.ElementLevel)] : 0.0f;
  return 1.0f + static_cast<float>(amount - item.UpgradeMin) / static_cast<float>(span) * g;
}

// `out`'s eight float stats become `base`'s scaled by `factor`.
inline void GDLanternScaleStats(const GDWeaponStruct& base, float factor, GDWeaponStruct& out) {
  out.Damage = base.Damage * factor;
  out.DamagePercent = base.DamagePercent * factor;
  out.ReloadPercent = base.ReloadPercent * factor;
  out.RangePercent = base.RangePercent * factor;
  out.PoisonDuration = base.PoisonDuration * factor;
  out.PoisonDamage = base.PoisonDamage * factor;
  out.SlowDuration = base.SlowDuration * factor;
  out.SlowPercent = base.SlowPercent * factor;
}

}  // namespace ug
