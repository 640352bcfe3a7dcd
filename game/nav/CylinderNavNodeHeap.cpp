#include "game/nav/CylinderNavNodeHeap.h"

#include "engine/core/Log.h"

namespace ug {

void CylinderNavNodeHeap::Add(CylinderNavNode* item) {
  if (currentItemCount >= Capacity()) {
    // Sized to the grid's node count; a node is never open twice, so this is a caller fault.
    engine::LogError(" CylinderNavNodeHeap is full");
    return;
  }
  Place(currentItemCount, Slot{item, item->FCost(), item->hCost});
  SortUp(currentItemCount);
  ++currentItemCount;
}

CylinderNavNode* CylinderNavNodeHeap::RemoveFirst() {
  if (currentItemCount <= 0) return nullptr;
  CylinderNavNode* first = items[0].node;
  --currentItemCount;
  const Slot last = items[static_cast<size_t>(currentItemCount)];
  items[static_cast<size_t>(currentItemCount)] = Slot{};
  if (currentItemCount > 0) {
    Place(0, last);
    SortDown(0);
  }
  return first;
}

void CylinderNavNodeHeap::UpdateItem(CylinderNavNode* item) {
  if (!Contains(item)) return;
  Slot& slot = items[static_cast<size_t>(item->HeapIndex())];
  slot.fCost = item->FCost();
  slot.hCost = item->hCost;
  SortUp(item->HeapIndex());
}

void CylinderNavNodeHeap::Clear() {
  // Slots past the count are never read, so only the used ones need emptying.
  for (int i = 0; i < currentItemCount; ++i) items[static_cast<size_t>(i)] = Slot{};
  currentItemCount = 0;
}

void CylinderNavNodeHeap::SortUp(int index) {
  // Moves the slot up past every parent it outranks (the swaps of a sift, done as moves).
  const Slot moving = items[static_cast<size_t>(index)];
  while (index > 0) {
    const int parent = (index - 1) / 2;
    if (!RanksHigher(moving, items[static_cast<size_t>(parent)])) break;
    Place(index, items[static_cast<size_t>(parent)]);
    index = parent;
  }
  Place(index, moving);
}

void CylinderNavNodeHeap::SortDown(int index) {
  const Slot moving = items[static_cast<size_t>(index)];
  for (;;) {
    const int left = index * 2 + 1;
    if (left >= currentItemCount) break;
    const int right = left + 1;
    int child = left;
    if (right < currentItemCount &&
        RanksHigher(items[static_cast<size_t>(right)], items[static_cast<size_t>(left)]))
      child = right;
    if (!RanksHigher(items[static_cast<size_t>(child)], moving)) break;
    Place(index, items[static_cast<size_t>(child)]);
    index = child;
  }
  Place(index, moving);
}

}  // namespace ug
