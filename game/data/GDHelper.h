#pragma once
// Small helpers on level packs and five-slot lantern arrays.
#include <cstdint>
#include <vector>

#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"

namespace ug {

struct GDHelper {
  // Linear search; null when absent or the pack is null.
  static const GDLevelItem* GetLevelItem(const GDLevelPack* pack, int32_t levelId);
  // Sort ascending (a combination's slots, or any lantern-slot array).
  static void SortLanternArr(GDLanternComboItem& combo);
  static void SortLanternArr(std::vector<int32_t>& slots);
  // Number of slots >= 0 among the first five.
  static int CountLanternArr(const std::vector<int32_t>& slots);
  // Sum of the first five values, -1 entries included.
  static int32_t TotalIdFromLanternArr(const std::vector<int32_t>& slots);
};

}  // namespace ug
