#pragma once
// Lanterns the player owns or has seen, joined to their table records with the
// upgrade gain applied.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "game/data/GDLantern.h"

namespace ug {

struct PDLanternItem {
  static constexpr const char* ClassName = "PDLanternItem";
  int32_t Id = 0;
  bool IsHidden = true;
  bool IsLocked = true;
  bool IsNew = true;
  int32_t UpgradeApplied = 0;  // resources put in, or videos watched for an Ads lantern

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("IsHidden", IsHidden);
    v("IsLocked", IsLocked);
    v("IsNew", IsNew);
    v("UpgradeApplied", UpgradeApplied);
  }
  bool operator==(const PDLanternItem&) const = default;
};

// The saved record, its table item and the table item with the upgrade gain applied.
struct PDGDLanternItem {
  PDLanternItem* pdData = nullptr;
  const GDLanternItem* gdData = nullptr;
  GDLanternItem gdActive;

  void SetGDLanternItem(const GDLanternItem* item);
  // gdActive's eight modifiers = table values x (1 + gain[ElementLevel] x progress).
  void UpdateData();
};

using LanternLookup = std::function<const GDLanternItem*(int32_t)>;

struct PDLanternPack {
  static constexpr const char* ClassName = "PDLanternPack";
  std::vector<PDLanternItem> DataList;
  std::map<int32_t, PDGDLanternItem> dLantern;  // not saved

  PDLanternPack() = default;
  // Copies and moves re-link the joined records to the new DataList.
  PDLanternPack(const PDLanternPack& o) : DataList(o.DataList), lookup_(o.lookup_) { InitData(lookup_); }
  PDLanternPack(PDLanternPack&& o) noexcept
      : DataList(std::move(o.DataList)), dLantern(std::move(o.dLantern)), lookup_(std::move(o.lookup_)) {
    Relink();
  }
  PDLanternPack& operator=(const PDLanternPack& o) {
    if (this != &o) {
      DataList = o.DataList;
      lookup_ = o.lookup_;
      InitData(lookup_);
    }
    return *this;
  }
  PDLanternPack& operator=(PDLanternPack&& o) noexcept {
    DataList = std::move(o.DataList);
    dLantern = std::move(o.dLantern);
    lookup_ = std::move(o.lookup_);
    Relink();
    return *this;
  }

  // Rebuilds dLantern, linking each record to its table item.
  void InitData(LanternLookup lookup);
  PDGDLanternItem* GetLantern(int32_t id, bool createNew);
  PDGDLanternItem* CreateNew(int32_t id);
  // Number of visible records; firstLanternId = the first in list order (-1 if none).
  int32_t AvailableLantern(int32_t& firstLanternId) const;
  bool DeleteLantern(int32_t id);

  template <class V>
  void Fields(V& v) {
    v("DataList", DataList);
  }
  bool operator==(const PDLanternPack& o) const { return DataList == o.DataList; }

 private:
  void Relink();
  LanternLookup lookup_;
};

}  // namespace ug
