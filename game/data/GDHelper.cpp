/*
 * Finds levels by id and does the sums on lantern slots, counting and totalling no more than the
 * first MaxSlot entries even when an array is longer.
 */
#include "game/data/GDHelper.h"

#include <algorithm>

namespace ug {

const GDLevelItem* GDHelper::GetLevelItem(const GDLevelPack* pack, int32_t levelId) {
  if (!pack) return nullptr;
  for (const auto& item : pack->levelList)
    if (item.Id == levelId) return &item;
  return nullptr;
}

void GDHelper::SortLanternArr(GDLanternComboItem& combo) { SortLanternArr(combo.Slots); }

// Unused -1 places move to the front: {7, -1, 3, -1, -1} becomes {-1, -1, -1, 3, 7}.
void GDHelper::SortLanternArr(std::vector<int32_t>& slots) { std::sort(slots.begin(), slots.end()); }

int GDHelper::CountLanternArr(const std::vector<int32_t>& slots) {
  int count = 0;
  const size_t n = std::min<size_t>(slots.size(), GDLanternComboItem::MaxSlot);
  for (size_t i = 0; i < n; ++i)
    if (slots[i] >= 0) ++count;
  return count;
}

int32_t GDHelper::TotalIdFromLanternArr(const std::vector<int32_t>& slots) {
  int32_t total = 0;
  const size_t n = std::min<size_t>(slots.size(), GDLanternComboItem::MaxSlot);
  for (size_t i = 0; i < n; ++i) total += slots[i];
  return total;
}

}  // namespace ug
