/*
 * Joins saved lantern records to their table items and keeps a copy of the table stats with the
 * upgrade applied. DataList owns the records and dLantern points into it by id, so changes to the
 * list must be followed by Relink. InitData has to supply the lookup before new lanterns can find
 * their table item.
 */
#include "game/player/PDLantern.h"

#include <algorithm>
#include <array>

#include "game/data/GDLanternUpgrade.h"

namespace ug {

void PDGDLanternItem::SetGDLanternItem(const GDLanternItem* item) {
  gdData = item;
  // Starts from a full copy because UpdateData rewrites only the scaled modifiers, and may return
  // early.
  gdActive = item ? *item : GDLanternItem{};
  UpdateData();
}

void PDGDLanternItem::UpdateData() {
  if (!gdData || !pdData) return;
  if (gdData->UpgradeMax - gdData->UpgradeMin < 1) return;
  // Scales from the table values, not from gdActive, so repeated calls do not compound the gain.
  GDLanternScaleStats(*gdData, GDLanternUpgradeFactor(*gdData, pdData->UpgradeApplied), gdActive);
}

void PDLanternPack::InitData(LanternLookup lookup) {
  lookup_ = std::move(lookup);
  dLantern.clear();
  for (PDLanternItem& item : DataList) {
    PDGDLanternItem& joined = dLantern[item.Id];
    joined.pdData = &item;
    joined.SetGDLanternItem(lookup_ ? lookup_(item.Id) : nullptr);
  }
}

void PDLanternPack::Relink() {
  for (PDLanternItem& item : DataList) {
    auto it = dLantern.find(item.Id);
    if (it != dLantern.end()) it->second.pdData = &item;
  }
}

// The result points into a map node, so it stays valid when other lanterns are added, unlike
// pointers into DataList.
PDGDLanternItem* PDLanternPack::GetLantern(int32_t id, bool createNew) {
  auto it = dLantern.find(id);
  if (it != dLantern.end()) return &it->second;
  return createNew ? CreateNew(id) : nullptr;
}

PDGDLanternItem* PDLanternPack::CreateNew(int32_t id) {
  PDLanternItem item;
  item.Id = id;
  DataList.push_back(item);
  Relink();  // the append may have moved every record
  PDGDLanternItem& joined = dLantern[id];
  joined.pdData = &DataList.back();
  joined.SetGDLanternItem(lookup_ ? lookup_(id) : nullptr);
  return &joined;
}

int32_t PDLanternPack::AvailableLantern(int32_t& firstLanternId) const {
  firstLanternId = -1;
  int32_t count = 0;
  for (const PDLanternItem& item : DataList) {
    if (item.IsHidden) continue;
    // The count is still 0 only at the first visible record.
    if (count == 0) firstLanternId = item.Id;
    ++count;
  }
  return count;
}

bool PDLanternPack::DeleteLantern(int32_t id) {
  auto it = std::find_if(DataList.begin(), DataList.end(), [&](const PDLanternItem& i) { return i.Id == id; });
  if (it == DataList.end()) return false;
  DataList.erase(it);
  dLantern.erase(id);
  // The erase moved later records down, so their joined pointers must be set again.
  Relink();
  return true;
}

}  // namespace ug
