#pragma once
// Lays a navigation grid over an upright cylinder (the trunk) and bakes the
// values the search reads: positions, outward normals, neighbour distances,
// height range and average spacing. Column c sits at angle 2*pi*c/columns from
// +z toward +x (texture u = c/columns); row r at baseY + r*height/rows (v = r/rows).
#include "engine/core/Maths.h"
#include "game/nav/CylinderNavGrid.h"

namespace ug {

struct CylinderGridLayout {
  static engine::Vector3 SurfacePoint(float radius, float baseY, float height, int rows, float column,
                                      float row, int columns);
  static engine::Vector3 OutwardNormal(float column, int columns);

  // Fresh nodes (all NodeType_NORMAL) with positions, normals and baked distances.
  static void Lay(CylinderNavGrid& grid, float radius, float baseY, float height, int columns, int rows);
  // distanceTo for every direction, average distances and the height range, from node positions.
  static void BakeDistances(CylinderNavGrid& grid);
};

}  // namespace ug
