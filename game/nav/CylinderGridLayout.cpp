/*
 * Places the nodes of a navigation grid on the side of an upright cylinder and measures the
 * distances between neighbours. Lay allocates the grid, sets each node's position and normal, then
 * calls BakeDistances, which reads those positions and must run again if they change.
 */
#include "game/nav/CylinderGridLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ug {

using engine::Vector3;

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Column 0 faces +Z and columns turn towards +X: column 2 of 8 is a quarter turn, giving (1, 0,
// 0). `columns` must not be 0.
Vector3 CylinderGridLayout::OutwardNormal(float column, int columns) {
  const double a = kTwoPi * static_cast<double>(column) / static_cast<double>(columns);
  return Vector3(static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a)));
}

Vector3 CylinderGridLayout::SurfacePoint(float radius, float baseY, float height, int rows, float column,
                                         float row, int columns) {
  const Vector3 n = OutwardNormal(column, columns);
  // Row 0 lies on baseY and the last row one step below the top: height 10 with 5 rows puts row 4
  // at baseY + 8.
  const float y = baseY + row * (height / static_cast<float>(rows));
  return Vector3(n.x * radius, y, n.z * radius);
}

void CylinderGridLayout::Lay(CylinderNavGrid& grid, float radius, float baseY, float height, int columns,
                             int rows) {
  grid.Allocate(columns, rows);
  for (CylinderNavNode& node : grid.navNodes) {
    // Ids run along a row first: with 8 columns, node 19 is column 3, row 2.
    const int c = node.nodeId % grid.columns;
    const int r = node.nodeId / grid.columns;
    node.position = SurfacePoint(radius, baseY, height, grid.rows, static_cast<float>(c),
                                 static_cast<float>(r), grid.columns);
    node.normal = OutwardNormal(static_cast<float>(c), grid.columns);
    node.nodeType = NodeType_NORMAL;
  }
  BakeDistances(grid);
}

void CylinderGridLayout::BakeDistances(CylinderNavGrid& grid) {
  double columnSum = 0.0, rowSum = 0.0;
  int columnCount = 0, rowCount = 0;
  float minH = std::numeric_limits<float>::max();
  float maxH = std::numeric_limits<float>::lowest();
  for (CylinderNavNode& node : grid.navNodes) {
    node.ResetDistance();
    for (int dir = 0; dir < 8; ++dir) {
      const CylinderNavNode* next = grid.Node(grid.NextNodeIdByDir(dir, node.nodeId));
      // The straight line between the nodes, not the arc around the cylinder.
      node.distanceTo[static_cast<size_t>(dir)] =
          next != nullptr ? glm::length(next->position - node.position) : DISTANCE_NONE;
    }
    // Averaging only the east and north links avoids counting a link again from its other end.
    if (node.distanceTo[DIR_E] >= 0.0f) {
      columnSum += node.distanceTo[DIR_E];
      ++columnCount;
    }
    if (node.distanceTo[DIR_N] >= 0.0f) {
      rowSum += node.distanceTo[DIR_N];
      ++rowCount;
    }
    minH = std::min(minH, node.position.y);
    maxH = std::max(maxH, node.position.y);
  }
  grid.SetAverageColumnRowDistance(columnCount > 0 ? static_cast<float>(columnSum / columnCount) : 0.0f,
                                   rowCount > 0 ? static_cast<float>(rowSum / rowCount) : 0.0f);
  // Without nodes the limits would keep their extreme starting values.
  if (grid.navNodes.empty()) {
    minH = maxH = 0.0f;
  }
  grid.SetMinMaxHeight(minH, maxH);
}

}  // namespace ug
