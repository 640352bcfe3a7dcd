#pragma once
// The trunk's navigation lattice: `columns` nodes around (wrapping at the seam)
// by `rows` nodes up. Node id = column + row * columns. Baked with the level
// scene; only the nodes' search scratch fields change during play.
#include <vector>

#include "engine/core/Maths.h"
#include "game/nav/CylinderNavNode.h"

namespace ug {

class TrunkRaycaster;

class CylinderNavGrid {
 public:
  int columns = 10;
  int rows = 20;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  float avgColumnDistance = 0.0f;
  float avgRowDistance = 0.0f;
  std::vector<CylinderNavNode> navNodes;
  // Stands in for the trunk mesh's collider in world-point lookups; not owned.
  const TrunkRaycaster* trunkCollider = nullptr;

  // Fills navNodes with columns * rows fresh nodes whose ids equal their index.
  void Allocate(int cols, int rowCount);

  engine::Vector2 NodeIdToGridId(int id) const;
  engine::Vector2 ToColRow(int id) const { return NodeIdToGridId(id); }
  int GridIdToNodeId(const engine::Vector2& gridId) const;

  int NodeCount() const { return static_cast<int>(navNodes.size()); }
  CylinderNavNode* Node(int nodeId);
  const CylinderNavNode* Node(int nodeId) const;
  CylinderNavNode* Node(const engine::Vector2& gridId);
  CylinderNavNode* Node(int nodeId, int dir) { return Node(NextNodeIdByDir(dir, nodeId)); }
  CylinderNavNode* Node(const engine::Vector2& gridId, int dir);
  bool IsNodeIdRangeValid(int nodeId) const;

  float AverageColumnDistance() const { return avgColumnDistance; }
  float AverageHeightDistance() const { return avgRowDistance; }
  void SetMinMaxHeight(float min, float max) {
    minHeight = min;
    maxHeight = max;
  }
  void SetAverageColumnRowDistance(float cDist, float rDist) {
    avgColumnDistance = cDist;
    avgRowDistance = rDist;
  }

  // Node-id stepping: columns wrap, rows do not.
  int NextNodeIdByDir(int dir, int nodeId) const;
  int DirToNodes(int fromNodeId, int toNodeId) const;
  int NodeTo(int dir, int nodeId, bool verticalClamp) const;
  engine::Vector2 DirectionToNodeId(int srcNodeId, int dstNodeId) const;

  // Grid-coordinate helpers; these count DIR_E toward the lower column.
  bool SubGridPositionAndNormal(const engine::Vector2& grid, const engine::Vector2& subGrid,
                                engine::Vector3& pos, engine::Vector3& norm) const;
  bool NextSubGridByDir(int dir, float delta, const engine::Vector2& gridId, const engine::Vector2& subGrid,
                        engine::Vector2& outGrid, engine::Vector2& outSub) const;
  bool NextGridIdByDir(int dir, const engine::Vector2& gridId, engine::Vector2& outId) const;
  int DirectionToGridId(const engine::Vector2& src, const engine::Vector2& dst) const;
  int IsGridWithinQuadSize(const engine::Vector2& srcGId, const engine::Vector2& dstGId) const;

  // Texture-coordinate helpers (u around the trunk, v up it, both 0..1 over the grid).
  bool NearestGridId(const engine::Vector2& uv, engine::Vector2& gridId) const;
  bool IsWalkable(const engine::Vector2& uv) const;
  bool NearestGridId(const engine::Vector3& worldPos, const engine::Vector3& normToGrid,
                     engine::Vector2& gridId) const;

 private:
  int WrapColumn(int column) const;
};

}  // namespace ug
