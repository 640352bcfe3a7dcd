#include "game/nav/CylinderNavNodeHeap.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace ug {

void CylinderNavNodeHeap::Add(CylinderNavNode* item) {
  if (currentItemCount >= Capacity()) {
    // Sized to the grid's node count; a node is never open twice, so this is a caller fault.
    engine::LogError(" CylinderNavNodeHeap is full");
    return;
  }
  item->SetHeapIndex(currentItemCount);
  items[static_cast<size_t>(currentItemCount)] = item;
  SortUp(item);
  ++currentItemCount;
}

CylinderNavNode* CylinderNavNodeHeap::RemoveFirst() {
  if (currentItemCount <= 0) return nullptr;
  CylinderNavNode* first = items[0];
  --currentItemCount;
  CylinderNavNode* last = items[static_cast<size_t>(currentItemCount)];
  items[static_cast<size_t>(currentItemCount)] = nullptr;
  if (currentItemCount > 0) {
    items[0] = last;
    last->SetHeapIndex(0);
    SortDown(last);
  }
  return first;
}

void CylinderNavNodeHeap::Clear() {
  std::fill(items.begin(), items.end(), nullptr);
  currentItemCount = 0;
}

void CylinderNavNodeHeap::SortUp(CylinderNavNode* item) {
  for (;;) {
    const int parentIndex = (item->HeapIndex() - 1) / 2;
    CylinderNavNode* parent = items[static_cast<size_t>(parentIndex)];
    if (parent == item || parent == nullptr || item->CompareTo(*parent) <= 0) return;
    Swap(item, parent);
  }
}

void CylinderNavNodeHeap::SortDown(CylinderNavNode* item) {
  for (;;) {
    const int left = item->HeapIndex() * 2 + 1;
    const int right = left + 1;
    if (left >= currentItemCount) return;
    int swapIndex = left;
    if (right < currentItemCount &&
        items[static_cast<size_t>(left)]->CompareTo(*items[static_cast<size_t>(right)]) < 0)
      swapIndex = right;
    CylinderNavNode* child = items[static_cast<size_t>(swapIndex)];
    if (item->CompareTo(*child) >= 0) return;
    Swap(item, child);
  }
}

void CylinderNavNodeHeap::Swap(CylinderNavNode* a, CylinderNavNode* b) {
  const int ia = a->HeapIndex();
  const int ib = b->HeapIndex();
  items[static_cast<size_t>(ia)] = b;
  items[static_cast<size_t>(ib)] = a;
  a->SetHeapIndex(ib);
  b->SetHeapIndex(ia);
}

}  // namespace ug
