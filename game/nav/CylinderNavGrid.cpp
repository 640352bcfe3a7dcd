/*
 * Does the arithmetic of a grid wrapped round a cylinder: columns close on themselves, while rows
 * end at the bottom and top. A cell is named by a node id, column + row * columns, or by a grid id
 * holding column and row as floats, and the methods convert between the two and step to
 * neighbours. They rely on columns and rows matching the node list that Allocate builds.
 */
#include "game/nav/CylinderNavGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/nav/CylinderNavHelper.h"
#include "game/nav/TrunkRaycaster.h"

namespace ug {

using engine::Vector2;
using engine::Vector3;

namespace {

// Nearest integer, halves to the even neighbour.
float RoundHalfEven(float v) {
  const float r = std::round(v);
  // std::round sends halves away from zero, so exact halves are rounded at half size: 2.5 gives 2
  // * round(1.25) = 2, and 3.5 gives 4.
  if (std::fabs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
  return r;
}

}  // namespace

// At least one column keeps later divisions valid. Old nodes are discarded, so pointers taken from
// Node end here; each new id equals its list index.
void CylinderNavGrid::Allocate(int cols, int rowCount) {
  columns = std::max(cols, 1);
  rows = std::max(rowCount, 1);
  navNodes.clear();
  navNodes.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int id = 0; id < columns * rows; ++id) navNodes.emplace_back(id);
}

// The remainder keeps the sign of its input: on 12 columns -1 stays -1 and becomes 11.
int CylinderNavGrid::WrapColumn(int column) const {
  const int m = column % columns;
  return m < 0 ? m + columns : m;
}

Vector2 CylinderNavGrid::NodeIdToGridId(int id) const {
  return Vector2(static_cast<float>(id % columns), static_cast<float>(id / columns));
}

// Expects whole numbers, since the sum is truncated only once: on 12 columns (0, 1.5) would give
// 18, column 6 of row 1. An id outside the grid gives -1, which Node turns into null.
int CylinderNavGrid::GridIdToNodeId(const Vector2& gridId) const {
  if (gridId.x < 0.0f || gridId.y < 0.0f || gridId.x >= static_cast<float>(columns) ||
      gridId.y >= static_cast<float>(rows))
    return -1;
  return static_cast<int>(gridId.x + gridId.y * static_cast<float>(columns));
}

CylinderNavNode* CylinderNavGrid::Node(int nodeId) {
  if (nodeId < 0 || nodeId >= columns * rows || nodeId >= NodeCount()) return nullptr;
  return &navNodes[static_cast<size_t>(nodeId)];
}

const CylinderNavNode* CylinderNavGrid::Node(int nodeId) const {
  return const_cast<CylinderNavGrid*>(this)->Node(nodeId);
}

CylinderNavNode* CylinderNavGrid::Node(const Vector2& gridId) {
  return Node(GridIdToNodeId(gridId));
}

CylinderNavNode* CylinderNavGrid::Node(const Vector2& gridId, int dir) {
  Vector2 next;
  if (!NextGridIdByDir(dir, gridId, next)) return nullptr;
  return Node(next);
}

bool CylinderNavGrid::IsNodeIdRangeValid(int nodeId) const {
  if (nodeId >= 0 && nodeId < columns * rows) return true;
  engine::LogError(" NodeId is out of range.  id=" + std::to_string(nodeId) +
                   " range=" + std::to_string(columns * rows));
  return false;
}

int CylinderNavGrid::NextNodeIdByDir(int dir, int nodeId) const {
  if (dir < 0 || dir > 7 || nodeId < 0 || nodeId >= columns * rows) return -1;
  const int col = WrapColumn(nodeId % columns + CylinderNavHelper::kColumnStep[dir]);
  const int row = nodeId / columns + CylinderNavHelper::kRowStep[dir];
  // Rows do not wrap; -1 is what the agent's search reads as no neighbour.
  if (row < 0 || row >= rows) return -1;
  return col + row * columns;
}

int CylinderNavGrid::DirToNodes(int fromNodeId, int toNodeId) const {
  // Without this test a target of -1 would match the first direction that leaves the grid.
  if (toNodeId < 0) return -1;
  for (int dir = 0; dir < 8; ++dir)
    if (NextNodeIdByDir(dir, fromNodeId) == toNodeId) return dir;
  return -1;
}

int CylinderNavGrid::NodeTo(int dir, int nodeId, bool verticalClamp) const {
  if (nodeId < 0 || nodeId >= columns * rows) return -1;
  const Vector2 delta = CylinderNavHelper::DirectionToDeltaVector(dir);
  const int col = WrapColumn(nodeId % columns + static_cast<int>(delta.x));
  int row = nodeId / columns + static_cast<int>(delta.y);
  if (verticalClamp) {
    // A step past the top or bottom keeps its row, so the blend in SubGridPositionAndNormal still
    // finds corners there.
    row = std::clamp(row, 0, rows - 1);
  } else if (row < 0 || row >= rows) {
    return -1;
  }
  return col + row * columns;
}

Vector2 CylinderNavGrid::DirectionToNodeId(int srcNodeId, int dstNodeId) const {
  return NodeIdToGridId(dstNodeId) - NodeIdToGridId(srcNodeId);
}

// Blends the cell's four corner nodes bilinearly. In the top row the clamped upper corners equal
// the lower ones, so subGrid.y has no effect. The normal is not rescaled and is shorter than 1
// between differing unit normals.
bool CylinderNavGrid::SubGridPositionAndNormal(const Vector2& grid, const Vector2& subGrid, Vector3& pos,
                                               Vector3& norm) const {
  const int c00 = GridIdToNodeId(grid);
  const CylinderNavNode* n00 = Node(c00);
  if (n00 == nullptr) return false;
  const CylinderNavNode* n10 = Node(NodeTo(DIR_E, c00, true));
  const CylinderNavNode* n01 = Node(NodeTo(DIR_N, c00, true));
  const CylinderNavNode* n11 = Node(NodeTo(DIR_NE, c00, true));
  if (n10 == nullptr || n01 == nullptr || n11 == nullptr) return false;
  const float sx = std::clamp(subGrid.x, 0.0f, 1.0f);
  const float sy = std::clamp(subGrid.y, 0.0f, 1.0f);
  pos = glm::mix(glm::mix(n00->position, n10->position, sx), glm::mix(n01->position, n11->position, sx), sy);
  norm = glm::mix(glm::mix(n00->normal, n10->normal, sx), glm::mix(n01->normal, n11->normal, sx), sy);
  return true;
}

// East lowers the column fraction and west raises it, matching NextGridIdByDir. Crossing a border
// drops the remainder: 0.9 + 0.3 enters the next cell at 0, not 0.2. In the end rows the fraction
// stops at the border instead.
bool CylinderNavGrid::NextSubGridByDir(int dir, float delta, const Vector2& gridId, const Vector2& subGrid,
                                       Vector2& outGrid, Vector2& outSub) const {
  Vector2 g = gridId;
  Vector2 s = subGrid;
  switch (dir) {
    case DIR_N:
      s.y += delta;
      break;
    case DIR_NE:
      s.x -= delta;
      s.y += delta;
      break;
    case DIR_E:
      s.x -= delta;
      break;
    case DIR_SE:
      s.x -= delta;
      s.y -= delta;
      break;
    case DIR_S:
      s.y -= delta;
      break;
    case DIR_SW:
      s.x += delta;
      s.y -= delta;
      break;
    case DIR_W:
      s.x += delta;
      break;
    case DIR_NW:
      s.x += delta;
      s.y += delta;
      break;
    default:
      break;
  }
  if (s.y > 1.0f) {
    if (g.y + 1.0f < static_cast<float>(rows)) {
      g.y += 1.0f;
      s.y = 0.0f;
    } else {
      s.y = 1.0f;
    }
  } else if (s.y < 0.0f) {
    if (g.y - 1.0f >= 0.0f) {
      g.y -= 1.0f;
      s.y = 1.0f;
    } else {
      s.y = 0.0f;
    }
  }
  if (s.x > 1.0f) {
    g.x = static_cast<float>(WrapColumn(static_cast<int>(g.x) + 1));
    s.x = 0.0f;
  } else if (s.x < 0.0f) {
    g.x = static_cast<float>(WrapColumn(static_cast<int>(g.x) - 1));
    s.x = 1.0f;
  }
  outGrid = g;
  outSub = s;
  return true;
}

// outId is written even when the result is false, and then holds a row outside the grid.
bool CylinderNavGrid::NextGridIdByDir(int dir, const Vector2& gridId, Vector2& outId) const {
  static constexpr int kDx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  static constexpr int kDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  Vector2 id = gridId;
  if (dir >= 0 && dir <= 7) {
    id.x += static_cast<float>(kDx[dir]);
    id.y += static_cast<float>(kDy[dir]);
  }
  if (id.x >= static_cast<float>(columns)) id.x = 0.0f;
  if (id.x < 0.0f) id.x = static_cast<float>(columns - 1);
  outId = id;
  return id.y >= 0.0f && id.y <= static_cast<float>(rows - 1);
}

int CylinderNavGrid::DirectionToGridId(const Vector2& src, const Vector2& dst) const {
  Vector2 d = dst - src;
  if (d.x > static_cast<float>(columns / 2)) d.x -= static_cast<float>(columns);
  const float sum = std::fabs(d.x) + std::fabs(d.y);
  // Vertical share of the offset: (2, 3) gives 3 / 5 = 0.6, which falls in the diagonal band and
  // yields DIR_NW. Equal cells give 0 and end as DIR_W.
  const float r = sum > 0.0f ? std::fabs(d.y) / sum : 0.0f;
  if (r >= 0.75f) return d.y >= 0.0f ? DIR_N : DIR_S;
  if (r >= 0.25f) {
    if (d.y >= 0.0f) return d.x >= 0.0f ? DIR_NW : DIR_NE;
    return d.x >= 0.0f ? DIR_SW : DIR_SE;
  }
  return d.x >= 0.0f ? DIR_W : DIR_E;
}

// Returns a distance in rings, the larger of the column and row differences. On 12 columns,
// columns 1 and 11 differ by 10, more than half, so they count as 2 apart.
int CylinderNavGrid::IsGridWithinQuadSize(const Vector2& srcGId, const Vector2& dstGId) const {
  float dx = dstGId.x - srcGId.x;
  const float half = static_cast<float>(columns / 2);
  if (dx > half) {
    dx = static_cast<float>(columns) - dx;
  } else if (dx < -half) {
    dx = dx + static_cast<float>(columns);
  }
  const float dy = dstGId.y - srcGId.y;
  return static_cast<int>(std::max(std::fabs(dx), std::fabs(dy)));
}

bool CylinderNavGrid::NearestGridId(const Vector2& uv, Vector2& gridId) const {
  const int x = static_cast<int>(RoundHalfEven(uv.x / (1.0f / static_cast<float>(columns))));
  const int y = static_cast<int>(RoundHalfEven(uv.y / (1.0f / static_cast<float>(rows))));
  // On 12 columns u = 0.98 rounds from 11.76 to 12 and wraps to column 0; rows clamp instead.
  gridId = Vector2(static_cast<float>(WrapColumn(x)), static_cast<float>(std::clamp(y, 0, rows - 1)));
  return true;
}

bool CylinderNavGrid::IsWalkable(const Vector2& uv) const {
  Vector2 g;
  NearestGridId(uv, g);
  const CylinderNavNode* n = Node(GridIdToNodeId(g));
  return n != nullptr && n->nodeType == NodeType_NORMAL;
}

bool CylinderNavGrid::NearestGridId(const Vector3& worldPos, const Vector3& normToGrid,
                                    Vector2& gridId) const {
  // Set first, so a null collider or a miss leaves an id that GridIdToNodeId maps to -1.
  gridId = Vector2(-1.0f, -1.0f);
  if (trunkCollider == nullptr) return false;
  Vector2 uv;
  // Starting one normToGrid behind the point keeps a surface at the point itself ahead of the ray.
  if (!trunkCollider->Raycast(worldPos - normToGrid, normToGrid, 5.0f, TrunkColliderLayerMask, uv))
    return false;
  gridId = Vector2(RoundHalfEven(uv.x * static_cast<float>(columns)),
                   RoundHalfEven(uv.y * static_cast<float>(rows)));
  return true;
}

}  // namespace ug
