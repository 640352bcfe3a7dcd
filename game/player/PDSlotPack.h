#pragma once
// The five lantern slots (ids 100-104): which are unlocked and what each holds.
#include <cstdint>
#include <vector>

namespace ug {

struct PDSlotItem {
  static constexpr const char* ClassName = "PDSlotItem";
  int32_t Id = 0;
  bool IsHidden = true;  // not yet unlocked
  bool IsNew = true;
  int32_t LanternId = -1;  // -1 = empty

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("IsHidden", IsHidden);
    v("IsNew", IsNew);
    v("LanternId", LanternId);
  }
  bool operator==(const PDSlotItem&) const = default;
};

struct PDSlotPack {
  static constexpr const char* ClassName = "PDSlotPack";
  static constexpr int32_t MaxSlotCount = 5;
  static constexpr int32_t FirstSlotId = 100;

  std::vector<PDSlotItem> SlotList;
  int32_t slotCount = 0;     // visible slots (recomputed)
  int32_t lanternCount = 0;  // visible slots holding a lantern (recomputed)

  // Five hidden, new, empty slots with ids 100..104.
  static PDSlotPack CreateNew();

  PDSlotItem& CreateSlot(int32_t id);
  int32_t SlotCount() const { return slotCount; }
  int32_t LanternCount() const { return lanternCount; }
  void GetLanterns(int32_t& lan1, int32_t& lan2, int32_t& lan3, int32_t& lan4, int32_t& lan5) const;
  void SetLanterns(int32_t lan1, int32_t lan2, int32_t lan3, int32_t lan4, int32_t lan5);
  void UpdateInternalData();
  // Makes sure the five slots exist in id order, then recounts.
  void ValidateSlotCount();
  bool IsLanternEquiped(int32_t lanternId) const;
  void Reset();
  PDSlotItem* GetSlotItem(int32_t id);
  PDSlotItem* GetSlotItemByIndex(int32_t idx);
  bool UnlockedSlotItem(int32_t id);

  template <class V>
  void Fields(V& v) {
    v("SlotList", SlotList);
    v("slotCount", slotCount);
    v("lanternCount", lanternCount);
  }
  bool operator==(const PDSlotPack&) const = default;
};

}  // namespace ug
