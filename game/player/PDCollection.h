/*
 * Defines the saved tower and creature records and the lists that hold them. A list's getter finds
 * a record by id and can append one with default values. Fields passes names and members by
 * reference to a visitor, so one description can serve both reading and writing. Equality compares
 * the records member by member and the lists in order.
 */
#pragma once
// Towers and creatures the player has met (the catalogue screens and their badges).
#include <cstdint>
#include <vector>

namespace ug {

struct PDTowerItem {
  static constexpr const char* ClassName = "PDTowerItem";
  int32_t Id = 0;
  // A fresh record starts hidden, locked and new, until other code clears the flags.
  bool IsHidden = true;
  bool IsLocked = true;
  bool IsNew = true;
  bool CanBoost = false;
  float TotalDamage = 0;
  int32_t BuildCount = 0;
  int32_t SoldCount = 0;

  // A member added to the struct must also be listed here, or visitors will not see it although
  // operator== compares it.
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("IsHidden", IsHidden);
    v("IsLocked", IsLocked);
    v("IsNew", IsNew);
    v("CanBoost", CanBoost);
    v("TotalDamage", TotalDamage);
    v("BuildCount", BuildCount);
    v("SoldCount", SoldCount);
  }
  bool operator==(const PDTowerItem&) const = default;
};

struct PDTowerPack {
  static constexpr const char* ClassName = "PDTowerPack";
  std::vector<PDTowerItem> DataList;

  // Pointers live until DataList changes.
  PDTowerItem* GetTower(int32_t id, bool createNew);
  // Does not look for an existing id; use GetTower with createNew to avoid duplicates.
  PDTowerItem* CreateNew(int32_t id);
  bool DeleteTower(int32_t id);

  template <class V>
  void Fields(V& v) {
    v("DataList", DataList);
  }
  bool operator==(const PDTowerPack&) const = default;
};

struct PDCreatureItem {
  static constexpr const char* ClassName = "PDCreatureItem";
  int32_t Id = 0;
  bool IsHidden = true;
  bool IsLocked = true;
  bool IsNew = true;
  int32_t EncounteredCount = 0;
  int32_t DefeatCount = 0;
  float DamageDealt = 0;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("IsHidden", IsHidden);
    v("IsLocked", IsLocked);
    v("IsNew", IsNew);
    v("EncounteredCount", EncounteredCount);
    v("DefeatCount", DefeatCount);
    v("DamageDealt", DamageDealt);
  }
  bool operator==(const PDCreatureItem&) const = default;
};

struct PDCreaturePack {
  static constexpr const char* ClassName = "PDCreaturePack";
  std::vector<PDCreatureItem> DataList;

  // Returns null for an unknown id unless createNew is set. The pointer lives until DataList
  // changes.
  PDCreatureItem* GetCreature(int32_t id, bool createNew);
  PDCreatureItem* CreateNew(int32_t id);
  bool DeleteCreature(int32_t id);

  template <class V>
  void Fields(V& v) {
    v("DataList", DataList);
  }
  bool operator==(const PDCreaturePack&) const = default;
};

}  // namespace ug
