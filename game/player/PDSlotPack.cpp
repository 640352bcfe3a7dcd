#include "game/player/PDSlotPack.h"

#include <algorithm>

namespace ug {

PDSlotPack PDSlotPack::CreateNew() {
  PDSlotPack p;
  for (int32_t i = 0; i < MaxSlotCount; ++i) p.CreateSlot(FirstSlotId + i);
  p.UpdateInternalData();
  return p;
}

PDSlotItem& PDSlotPack::CreateSlot(int32_t id) {
  PDSlotItem s;
  s.Id = id;
  SlotList.push_back(s);
  return SlotList.back();
}

void PDSlotPack::GetLanterns(int32_t& lan1, int32_t& lan2, int32_t& lan3, int32_t& lan4, int32_t& lan5) const {
  int32_t* out[MaxSlotCount] = {&lan1, &lan2, &lan3, &lan4, &lan5};
  for (int32_t i = 0; i < MaxSlotCount; ++i) {
    const bool exists = i < static_cast<int32_t>(SlotList.size());
    *out[i] = exists && !SlotList[static_cast<size_t>(i)].IsHidden ? SlotList[static_cast<size_t>(i)].LanternId : -1;
  }
}

void PDSlotPack::SetLanterns(int32_t lan1, int32_t lan2, int32_t lan3, int32_t lan4, int32_t lan5) {
  const int32_t in[MaxSlotCount] = {lan1, lan2, lan3, lan4, lan5};
  for (int32_t i = 0; i < MaxSlotCount && i < static_cast<int32_t>(SlotList.size()); ++i)
    SlotList[static_cast<size_t>(i)].LanternId = in[i];
  UpdateInternalData();
}

void PDSlotPack::UpdateInternalData() {
  int32_t slots = 0, lanterns = 0;
  for (const PDSlotItem& s : SlotList) {
    if (s.IsHidden) continue;
    ++slots;
    if (s.LanternId >= 0) ++lanterns;
  }
  slotCount = std::clamp(slots, 0, MaxSlotCount);
  lanternCount = std::clamp(lanterns, 0, MaxSlotCount);
}

void PDSlotPack::ValidateSlotCount() {
  for (int32_t i = 0; i < MaxSlotCount; ++i) {
    const int32_t id = FirstSlotId + i;
    if (i >= static_cast<int32_t>(SlotList.size())) {
      CreateSlot(id);
    } else if (SlotList[static_cast<size_t>(i)].Id != id) {
      SlotList[static_cast<size_t>(i)].Id = id;
    }
  }
  if (SlotList.size() > static_cast<size_t>(MaxSlotCount)) SlotList.resize(MaxSlotCount);
  UpdateInternalData();
}

bool PDSlotPack::IsLanternEquiped(int32_t lanternId) const {
  int32_t seen = 0;
  for (const PDSlotItem& s : SlotList) {
    if (seen >= slotCount) break;
    if (s.IsHidden) continue;
    ++seen;
    if (s.LanternId == lanternId) return true;
  }
  return false;
}

void PDSlotPack::Reset() {
  for (PDSlotItem& s : SlotList) {
    s.IsHidden = true;
    s.IsNew = true;
    s.LanternId = -1;
  }
  slotCount = 0;
  lanternCount = 0;
}

PDSlotItem* PDSlotPack::GetSlotItem(int32_t id) { return GetSlotItemByIndex(id % 100); }

PDSlotItem* PDSlotPack::GetSlotItemByIndex(int32_t idx) {
  if (idx < 0 || idx >= MaxSlotCount || idx >= static_cast<int32_t>(SlotList.size())) return nullptr;
  return &SlotList[static_cast<size_t>(idx)];
}

bool PDSlotPack::UnlockedSlotItem(int32_t id) {
  if (id < FirstSlotId || id >= FirstSlotId + MaxSlotCount) return false;
  PDSlotItem* s = GetSlotItem(id);
  if (!s) return false;
  if (s->IsHidden) {
    s->IsHidden = false;
    s->IsNew = true;
    UpdateInternalData();
  }
  return true;
}

}  // namespace ug
