/*
 * Defines plain records whose Fields template hands every data member, with its name, to a
 * visitor. GDManager loads a GDTowerPack and keeps pointers to the elements of towerList, so that
 * vector must not be resized while the lookups are in use.
 */
#pragma once
// Tower table: one record per tower kind and level.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace ug {

struct GDTowerItem {
  static constexpr const char* ClassName = "GDTowerItem";

  // For example, 1000101 is a level-1 tower and 1000103 is its level 3.
  int32_t Id = 0;  // the last two decimal digits are the tower level
  // GDManager picks base towers by this field being 1, not by the digits of Id.
  int32_t Level = 0;
  float Damage = 0;
  float Splash = 0;
  float Range = 0;
  float ReloadTime = 0;
  float BuildTime = 0;
  float Cost = 0;
  float Sell = 0;
  float BoostCostMultiplier = 0;
  float BoostMultiplier = 0;
  int32_t SpecialType = 0;
  float SpecialValue = 0;
  int32_t BulletVisualId = 0;
  engine::NullableString PrefabKey;
  engine::NullableString SpriteKey;

  // A new member needs a line here as well; without it visitors never see the member, although the
  // defaulted comparison would include it.
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Level", Level);
    v("Damage", Damage);
    v("Splash", Splash);
    v("Range", Range);
    v("ReloadTime", ReloadTime);
    v("BuildTime", BuildTime);
    v("Cost", Cost);
    v("Sell", Sell);
    v("BoostCostMultiplier", BoostCostMultiplier);
    v("BoostMultiplier", BoostMultiplier);
    v("SpecialType", SpecialType);
    v("SpecialValue", SpecialValue);
    v("BulletVisualId", BulletVisualId);
    v("PrefabKey", PrefabKey);
    v("SpriteKey", SpriteKey);
  }
  bool operator==(const GDTowerItem&) const = default;
};

struct GDTowerPack {
  static constexpr const char* ClassName = "GDTowerPack";

  std::vector<GDTowerItem> towerList;

  template <class V>
  void Fields(V& v) {
    v("towerList", towerList);
  }
  bool operator==(const GDTowerPack&) const = default;
};

}  // namespace ug
