/*
 * Groups modifier values that all start at zero, and lists them by name through a Fields template
 * so that a visitor can read or fill them.
 */
#pragma once
// A set of weapon modifiers: the base of lantern and lantern-combination records.
#include <cstdint>

namespace ug {

struct GDWeaponStruct {
  static constexpr const char* ClassName = "GDWeaponStruct";

  float Damage = 0;
  float DamagePercent = 0;
  float ReloadPercent = 0;
  float RangePercent = 0;
  float PoisonDuration = 0;
  float PoisonDamage = 0;
  float SlowDuration = 0;
  float SlowPercent = 0;
  // Stored as a plain integer, so code that needs the enumeration has to convert it; 101, for
  // instance, is TowerPlus1.
  int32_t SpecialType = 0;  // LanternSpecialType
  int32_t SpecialCode1 = 0;
  int32_t SpecialCode2 = 0;
  float SpecialCode3 = 0;
  float SpecialCode4 = 0;

  template <class V>
  void Fields(V& v) {
    v("Damage", Damage);
    v("DamagePercent", DamagePercent);
    v("ReloadPercent", ReloadPercent);
    v("RangePercent", RangePercent);
    v("PoisonDuration", PoisonDuration);
    v("PoisonDamage", PoisonDamage);
    v("SlowDuration", SlowDuration);
    v("SlowPercent", SlowPercent);
    v("SpecialType", SpecialType);
    v("SpecialCode1", SpecialCode1);
    v("SpecialCode2", SpecialCode2);
    v("SpecialCode3", SpecialCode3);
    v("SpecialCode4", SpecialCode4);
  }
  // Compares floats exactly, so values that differ only by rounding count as unequal.
  bool operator==(const GDWeaponStruct&) const = default;
};

}  // namespace ug
