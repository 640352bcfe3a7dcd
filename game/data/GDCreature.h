/*
 * Holds creature records as plain data and describes them to visitors. The pack owns the records
 * in a list, and both types offer their members by name through Fields, so code that handles them
 * needs no knowledge of the layout.
 */
#pragma once
// Creature table: one record per creature kind and variant.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace ug {

struct GDCreatureItem {
  static constexpr const char* ClassName = "GDCreatureItem";

  int32_t Id = 0;  // ids ending in 01 are the first variant of a kind
  int32_t Variant = 0;
  int32_t ElementalType = 0;  // ug::ElementalType
  // Numbers start at 0, multipliers included, so a record that is not filled in has no neutral
  // factor of 1.
  float HP = 0;
  float Speed = 0;
  float Armour = 0;
  float Damage = 0;
  float Points = 0;
  float SpiritMana = 0;
  float DirectHitMultiplier = 0;
  float AreaHitMultiplier = 0;
  float ElectroHitMultiplier = 0;
  float SlowMultiplier = 0;
  float PoisonMultiplier = 0;
  float ShockMultiplier = 0;
  float ImpactForceMultiplier = 0;
  float HitDurationLite = 0;
  float HitDurationHard = 0;
  int32_t DropType = 0;
  int32_t Ability1 = 0;  // ug::CreatureAbility
  int32_t Ability2 = 0;
  float Ability1Value = 0;
  float Ability2Value = 0;
  engine::NullableString PrefabKey;
  engine::NullableString PropKey;
  engine::NullableString SpriteKey;
  engine::NullableString DevName;

  // The visitor is called with a name and a reference to the member, so it can read or replace the
  // value. A new member must be added here by hand, or visitors will not see it.
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Variant", Variant);
    v("ElementalType", ElementalType);
    v("HP", HP);
    v("Speed", Speed);
    v("Armour", Armour);
    v("Damage", Damage);
    v("Points", Points);
    v("SpiritMana", SpiritMana);
    v("DirectHitMultiplier", DirectHitMultiplier);
    v("AreaHitMultiplier", AreaHitMultiplier);
    v("ElectroHitMultiplier", ElectroHitMultiplier);
    v("SlowMultiplier", SlowMultiplier);
    v("PoisonMultiplier", PoisonMultiplier);
    v("ShockMultiplier", ShockMultiplier);
    v("ImpactForceMultiplier", ImpactForceMultiplier);
    v("HitDurationLite", HitDurationLite);
    v("HitDurationHard", HitDurationHard);
    v("DropType", DropType);
    v("Ability1", Ability1);
    v("Ability2", Ability2);
    v("Ability1Value", Ability1Value);
    v("Ability2Value", Ability2Value);
    v("PrefabKey", PrefabKey);
    v("PropKey", PropKey);
    v("SpriteKey", SpriteKey);
    v("DevName", DevName);
  }
  // Compares all members, so new ones are covered without a change here. A NaN in a float makes a
  // record unequal even to itself.
  bool operator==(const GDCreatureItem&) const = default;
};

struct GDCreaturePack {
  static constexpr const char* ClassName = "GDCreaturePack";

  std::vector<GDCreatureItem> creatureList;

  template <class V>
  void Fields(V& v) {
    // The list is passed as one value, so the visitor has to walk the records itself.
    v("creatureList", creatureList);
  }
  bool operator==(const GDCreaturePack&) const = default;
};

}  // namespace ug
