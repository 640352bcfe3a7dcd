#pragma once
// One node of the trunk's navigation lattice: baked position, normal, type and
// neighbour distances, plus the path search's scratch fields.
#include <array>

#include "engine/core/Maths.h"

namespace ug {

inline constexpr int DIR_N = 0;
inline constexpr int DIR_NE = 1;
inline constexpr int DIR_E = 2;
inline constexpr int DIR_SE = 3;
inline constexpr int DIR_S = 4;
inline constexpr int DIR_SW = 5;
inline constexpr int DIR_W = 6;
inline constexpr int DIR_NW = 7;

inline constexpr int NodeType_NORMAL = 0;
inline constexpr int NodeType_NBLOCK = 1;
inline constexpr int NodeType_UNWALKABLE = 2;

inline constexpr float DISTANCE_UNINIT = -2.99f;
inline constexpr float DISTANCE_NONE = -1.01f;

class CylinderNavNode {
 public:
  explicit CylinderNavNode(int id = -1) : nodeId(id) { ResetDistance(); }
  CylinderNavNode(int id, const engine::Vector3& pos, const engine::Vector3& norm)
      : nodeId(id), position(pos), normal(norm) {
    ResetDistance();
  }

  void ResetDistance() { distanceTo.fill(DISTANCE_UNINIT); }

  int FCost() const { return gCost + hCost; }
  int HeapIndex() const { return heapIndex; }
  void SetHeapIndex(int idx) { heapIndex = idx; }

  // Search ordering: positive when this node ranks higher (lower FCost, then lower hCost).
  int CompareTo(const CylinderNavNode& other) const {
    int c = FCost() < other.FCost() ? -1 : (FCost() > other.FCost() ? 1 : 0);
    if (c == 0) c = hCost < other.hCost ? -1 : (hCost > other.hCost ? 1 : 0);
    return -c;
  }

  int nodeId = -1;
  int nodeType = NodeType_NORMAL;
  engine::Vector3 position{0.0f};
  engine::Vector3 normal{-1.0f, 0.0f, 0.0f};
  std::array<float, 8> distanceTo{};

  int gCost = 0;
  int hCost = 0;
  CylinderNavNode* parentNode = nullptr;
  int heapIndex = 0;
};

}  // namespace ug
