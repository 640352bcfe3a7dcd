#pragma once
// The path search's open set: a binary heap of node pointers in a slot array
// sized once; each node's heapIndex names its slot. Slot 0 holds the node that
// ranks highest by CompareTo.
#include <vector>

#include "game/nav/CylinderNavNode.h"

namespace ug {

class CylinderNavNodeHeap {
 public:
  explicit CylinderNavNodeHeap(int maxHeapSize)
      : items(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0)) {}

  void Add(CylinderNavNode* item);
  CylinderNavNode* RemoveFirst();
  void UpdateItem(CylinderNavNode* item) { SortUp(item); }
  bool Contains(const CylinderNavNode* item) const {
    const int i = item->HeapIndex();
    return i >= 0 && i < currentItemCount && items[static_cast<size_t>(i)] == item;
  }
  int Count() const { return currentItemCount; }
  int Capacity() const { return static_cast<int>(items.size()); }
  void Clear();

 private:
  void SortUp(CylinderNavNode* item);
  void SortDown(CylinderNavNode* item);
  void Swap(CylinderNavNode* a, CylinderNavNode* b);

  std::vector<CylinderNavNode*> items;
  int currentItemCount = 0;
};

}  // namespace ug
