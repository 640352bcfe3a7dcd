#pragma once
// The path search's open set: a binary heap of node pointers in a slot array
// sized once; each node's heapIndex names its slot. Slot 0 holds the node that
// ranks highest by CompareTo (lowest FCost, then lowest hCost). Each slot keeps a
// copy of its node's costs so sifting compares within the array instead of
// reaching into the nodes.
#include <vector>

#include "game/nav/CylinderNavNode.h"

namespace ug {

class CylinderNavNodeHeap {
 public:
  explicit CylinderNavNodeHeap(int maxHeapSize)
      : items(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0)) {}

  void Add(CylinderNavNode* item);
  CylinderNavNode* RemoveFirst();
  // The item's costs have improved while open: it can only move up.
  void UpdateItem(CylinderNavNode* item);
  bool Contains(const CylinderNavNode* item) const {
    const int i = item->HeapIndex();
    return i >= 0 && i < currentItemCount && items[static_cast<size_t>(i)].node == item;
  }
  int Count() const { return currentItemCount; }
  int Capacity() const { return static_cast<int>(items.size()); }
  void Clear();

 private:
  struct Slot {
    CylinderNavNode* node = nullptr;
    int fCost = 0;
    int hCost = 0;
  };
  // Same order as CylinderNavNode::CompareTo(b) > 0.
  static bool RanksHigher(const Slot& a, const Slot& b) {
    return a.fCost < b.fCost || (a.fCost == b.fCost && a.hCost < b.hCost);
  }
  void SortUp(int index);
  void SortDown(int index);
  void Place(int index, const Slot& slot) {
    items[static_cast<size_t>(index)] = slot;
    slot.node->SetHeapIndex(index);
  }

  std::vector<Slot> items;
  int currentItemCount = 0;
};

}  // namespace ug
