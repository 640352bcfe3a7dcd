/*
 * Checks the navigation grid wrapped round a trunk: stepping between nodes, looking them up,
 * interpolating inside cells and mapping world points back to nodes. Most tests share one small
 * grid whose node id is row * 10 + column, so expected ids can be worked out by hand. Columns wrap
 * at the seam while rows end at the top and bottom. Steps by node id count DIR_E toward the higher
 * column, but steps by grid coordinate count it toward the lower one, so expectations from one
 * family do not carry over to the other. World points are tested first with a computed cylinder
 * and then with a real physics collider.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/nav/CylinderGridLayout.h"
#include "game/nav/CylinderNavGrid.h"
#include "game/nav/CylinderNavHelper.h"
#include "game/nav/TrunkRaycaster.h"

using engine::Vector2;
using engine::Vector3;
using namespace ug;

namespace {

// 10 columns x 20 rows on a trunk of radius 1 and height 10 (rows 0.5 apart).
CylinderNavGrid MakeGrid() {
  CylinderNavGrid g;
  // Row r lies at height r * 0.5, so the top row, 19, is at 9.5 and not at the full height of 10.
  CylinderGridLayout::Lay(g, 1.0f, 0.0f, 10.0f, 10, 20);
  return g;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(CylinderNavGrid, NodeStepsWrapAtTheSeamButNotAtTopAndBottom) {
  const CylinderNavGrid g = MakeGrid();
  struct Case {
    int dir, from, to;
  };
  // Diagonals wrap the column and change the row at once: DIR_NE from 9 (column 9, row 0) gives
  // column 0, row 1, which is 10. The last cases use a direction or a start id outside the valid
  // range, and each gives -1.
  const Case cases[] = {
      {DIR_E, 9, 0},    {DIR_NE, 9, 10}, {DIR_W, 0, 9},   {DIR_SW, 10, 9},  {DIR_S, 5, -1},
      {DIR_N, 195, -1}, {DIR_NW, 0, 19}, {DIR_SE, 19, 0}, {DIR_N, 0, 10},   {DIR_E, 4, 5},
      {8, 4, -1},       {-1, 4, -1},     {DIR_N, -1, -1}, {DIR_E, 200, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.NextNodeIdByDir(c.dir, c.from), c.to) << "dir " << c.dir << " from " << c.from;
    // DirToNodes inverts every real step, including the wrap ones.
    if (c.to >= 0) {
      EXPECT_EQ(g.DirToNodes(c.from, c.to), c.dir) << c.from << "->" << c.to;
    }
  }
  // Only direct neighbours have a direction; two columns apart already gives -1.
  EXPECT_EQ(g.DirToNodes(0, 2), -1);
  EXPECT_EQ(g.DirToNodes(0, 55), -1);

  // NodeTo clamps rows only when asked.
  EXPECT_EQ(g.NodeTo(DIR_N, 195, true), 195);
  EXPECT_EQ(g.NodeTo(DIR_N, 195, false), -1);
  // Node 199 is column 9 of the top row. The row stays at 19 while the column still wraps to 0,
  // hence 190.
  EXPECT_EQ(g.NodeTo(DIR_NE, 199, true), 190);
  EXPECT_EQ(g.NodeTo(DIR_S, 3, true), 3);
  // The result is the plain difference in columns and rows, (0 - 9, 1 - 0), with no shortcut
  // across the seam.
  EXPECT_EQ(g.DirectionToNodeId(9, 10), Vector2(-9, 1));
}

TEST(CylinderNavGrid, GridIdLookupsRejectIdsOffTheGrid) {
  CylinderNavGrid g = MakeGrid();
  struct Case {
    Vector2 gid;
    int id;
  };
  const Case cases[] = {{{0, 0}, 0},   {{9, 19}, 199}, {{3, 2}, 23}, {{10, 0}, -1},
                        {{0, 20}, -1}, {{-1, 0}, -1},  {{0, -1}, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.GridIdToNodeId(c.gid), c.id);
    // The pointer lookup must be null for exactly the coordinates that have no id.
    EXPECT_EQ(g.Node(c.gid) == nullptr, c.id < 0);
  }
  EXPECT_EQ(g.NodeIdToGridId(23), Vector2(3, 2));
  EXPECT_EQ(g.Node(-1), nullptr);
  EXPECT_EQ(g.Node(200), nullptr);
  ASSERT_NE(g.Node(9, DIR_E), nullptr);
  EXPECT_EQ(g.Node(9, DIR_E)->nodeId, 0);
  // The grid-coordinate step counts DIR_E toward the lower column and wraps.
  ASSERT_NE(g.Node(Vector2(0, 0), DIR_E), nullptr);
  EXPECT_EQ(g.Node(Vector2(0, 0), DIR_E)->nodeId, 9);
  EXPECT_EQ(g.Node(Vector2(0, 19), DIR_N), nullptr);
  EXPECT_EQ(g.NodeCount(), 200);

  engine::LogCapture log;
  EXPECT_FALSE(g.IsNodeIdRangeValid(-1));
  EXPECT_FALSE(g.IsNodeIdRangeValid(200));
  EXPECT_TRUE(g.IsNodeIdRangeValid(199));
  // Each rejected id is logged once, with its value and the node count.
  EXPECT_EQ(log.Count(" NodeId is out of range.  id=-1 range=200"), 1u);
  EXPECT_EQ(log.Count(" NodeId is out of range.  id=200 range=200"), 1u);
}

TEST(CylinderNavHelper, DirectionTablesAndTheirErrors) {
  engine::LogCapture log;
  EXPECT_EQ(CylinderNavHelper::DirectionToDeltaVector(DIR_NE), Vector2(1, 1));
  EXPECT_EQ(CylinderNavHelper::DirectionToDeltaVector(DIR_SW), Vector2(-1, -1));
  EXPECT_EQ(CylinderNavHelper::DirectionToDeltaVector(8), Vector2(0, 0));
  EXPECT_TRUE(log.Has(" Invalide DIR [8] in DirectionToDeltaVector()"));
  // A half turn is four of the eight directions, so 6 gives (6 + 4) % 8 = 2.
  for (int d = 0; d < 8; ++d) EXPECT_EQ(CylinderNavHelper::OppositeDirection(d), (d + 4) % 8);
  EXPECT_EQ(CylinderNavHelper::OppositeDirection(-1), -1);
  EXPECT_TRUE(log.Has(" Invalid DIR [-1] in OppositeDirection"));
}

TEST(CylinderNavGrid, GridCoordinateHelpers) {
  const CylinderNavGrid g = MakeGrid();
  // The result is the larger of the column and row distances, with columns measured the short way
  // round: 9 to 0 is one column, against three rows, so 3.
  EXPECT_EQ(g.IsGridWithinQuadSize({9, 0}, {0, 3}), 3);
  EXPECT_EQ(g.IsGridWithinQuadSize({0, 0}, {9, 1}), 1);
  EXPECT_EQ(g.IsGridWithinQuadSize({2, 2}, {4, 2}), 2);

  struct Dir {
    Vector2 src, dst;
    int dir;
  };
  // A lower column is DIR_E here. The last case goes from column 0 to 9, which is one step down
  // across the seam and so also DIR_E.
  const Dir dirs[] = {{{0, 0}, {0, 3}, DIR_N},  {{0, 3}, {0, 0}, DIR_S},  {{0, 0}, {2, 0}, DIR_W},
                      {{2, 0}, {0, 0}, DIR_E},  {{0, 0}, {1, 1}, DIR_NW}, {{1, 0}, {0, 1}, DIR_NE},
                      {{0, 1}, {1, 0}, DIR_SW}, {{1, 1}, {0, 0}, DIR_SE}, {{0, 0}, {9, 0}, DIR_E}};
  for (const Dir& d : dirs) EXPECT_EQ(g.DirectionToGridId(d.src, d.dst), d.dir);

  struct Sub {
    int dir;
    float delta;
    Vector2 grid, sub, outGrid, outSub;
  };
  // A step that leaves the cell stops at the edge of the next one and drops the surplus: 0.7 + 0.5
  // = 1.2 moves to row 5 at fraction 0, not 0.2. At the top and bottom rows the fraction stops at
  // 1 or 0 in the same cell.
  const Sub subs[] = {
      {DIR_N, 0.5f, {3, 4}, {0.2f, 0.7f}, {3, 5}, {0.2f, 0}},    // row carry up
      {DIR_S, 0.5f, {3, 4}, {0.2f, 0.3f}, {3, 3}, {0.2f, 1}},    // row carry down
      {DIR_N, 0.5f, {3, 19}, {0.2f, 0.7f}, {3, 19}, {0.2f, 1}},  // no row above
      {DIR_S, 0.5f, {3, 0}, {0.2f, 0.3f}, {3, 0}, {0.2f, 0}},    // no row below
      {DIR_E, 0.5f, {0, 4}, {0.2f, 0.5f}, {9, 4}, {1, 0.5f}},    // column carry wraps down
      {DIR_W, 0.5f, {9, 4}, {0.7f, 0.5f}, {0, 4}, {0, 0.5f}},    // column carry wraps up
      {DIR_NW, 0.5f, {9, 4}, {0.7f, 0.7f}, {0, 5}, {0, 0}},      // both carries
  };
  for (const Sub& s : subs) {
    Vector2 og, os;
    // The call succeeds even when the top or bottom row stops the movement.
    EXPECT_TRUE(g.NextSubGridByDir(s.dir, s.delta, s.grid, s.sub, og, os));
    EXPECT_EQ(og, s.outGrid) << "dir " << s.dir;
    EXPECT_NEAR(os.x, s.outSub.x, 1e-6f);
    EXPECT_NEAR(os.y, s.outSub.y, 1e-6f);
  }

  Vector2 out;
  EXPECT_TRUE(g.NextGridIdByDir(DIR_E, {0, 4}, out));
  EXPECT_EQ(out, Vector2(9, 4));
  EXPECT_TRUE(g.NextGridIdByDir(DIR_W, {9, 4}, out));
  EXPECT_EQ(out, Vector2(0, 4));
  // Unlike the sub-grid step, a whole step off the bottom row fails. An unknown direction succeeds
  // and stays in place, as the next check shows.
  EXPECT_FALSE(g.NextGridIdByDir(DIR_S, {4, 0}, out));
  EXPECT_TRUE(g.NextGridIdByDir(11, {4, 2}, out));
  EXPECT_EQ(out, Vector2(4, 2));
}

TEST(CylinderNavGrid, SubGridInterpolatesOverTheCellIncludingTheSeam) {
  const CylinderNavGrid g = MakeGrid();
  Vector3 pos, norm;
  ASSERT_TRUE(g.SubGridPositionAndNormal({2, 3}, {0.5f, 0.5f}, pos, norm));
  const auto& n = g.navNodes;
  // Cell (2, 3) starts at node 32, and its other corners are 33, 42 and 43. At the middle each
  // weighs a quarter.
  ExpectNear(pos, (n[32].position + n[33].position + n[42].position + n[43].position) * 0.25f);
  // Last column: the cell spans the wrap to column 0.
  ASSERT_TRUE(g.SubGridPositionAndNormal({9, 0}, {1.0f, 0.0f}, pos, norm));
  // The full column fraction from column 9 lands on node 0 of the same row, not on node 10.
  ExpectNear(pos, n[0].position);
  // Top row: the cell collapses onto the row; fractions are clamped.
  ASSERT_TRUE(g.SubGridPositionAndNormal({0, 19}, {2.0f, 0.5f}, pos, norm));
  // The fraction 2 is cut to 1, which gives column 1. The row fraction has no effect because there
  // is no row above, so the point is node 191 itself.
  ExpectNear(pos, n[191].position);
  EXPECT_FALSE(g.SubGridPositionAndNormal({10, 0}, {0, 0}, pos, norm));
}

TEST(CylinderNavGrid, TextureCoordinatesMapToNearestNodes) {
  CylinderNavGrid g = MakeGrid();
  struct Case {
    Vector2 uv, gid;
  };
  // The first coordinate times 10 is rounded to a column and wrapped: 0.14 gives 1.4 and column 1,
  // while 0.96 gives 9.6, rounds to 10 and wraps to 0. The tie at 2.5 goes to 2. The second
  // coordinate is held to the rows, so 2 means row 19 and -1 means row 0.
  const Case cases[] = {{{1.0f, 0.0f}, {0, 0}},  {{0.5f, 2.0f}, {5, 19}}, {{0.14f, 0.5f}, {1, 10}},
                        {{0.25f, 0.0f}, {2, 0}}, {{0.96f, 0.0f}, {0, 0}}, {{0.0f, -1.0f}, {0, 0}}};
  for (const Case& c : cases) {
    Vector2 gid;
    EXPECT_TRUE(g.NearestGridId(c.uv, gid));
    EXPECT_EQ(gid, c.gid) << c.uv.x << "," << c.uv.y;
  }
  // This blocks column 5 of the top row, the node that (0.5, 2) maps to; 0.4 maps to column 4,
  // which stays open.
  g.navNodes[5 + 19 * 10].nodeType = NodeType_NBLOCK;
  EXPECT_FALSE(g.IsWalkable({0.5f, 2.0f}));
  EXPECT_TRUE(g.IsWalkable({0.4f, 2.0f}));

  // World points go through the trunk collider's texture coordinate.
  Vector2 gid;
  // With no trunk collider set the lookup fails, and the output is set to (-1, -1).
  EXPECT_FALSE(g.NearestGridId(Vector3(0, 2, 1), Vector3(0, 0, -1), gid));
  EXPECT_EQ(gid, Vector2(-1, -1));
  const CylinderTrunkRaycaster trunk(1.0f, 0.0f, 10.0f);
  g.trunkCollider = &trunk;
  const Vector3 p = g.navNodes[3 + 4 * 10].position;
  const Vector3 n = g.navNodes[3 + 4 * 10].normal;
  // The point is moved 0.2 out along the normal and looks back at the trunk, so the hit falls on
  // the node it came from.
  ASSERT_TRUE(g.NearestGridId(p + n * 0.2f, -n, gid));
  EXPECT_EQ(gid, Vector2(3, 4));
}

TEST(CylinderGridLayout, BakedDistancesAndRanges) {
  const CylinderNavGrid g = MakeGrid();
  const CylinderNavNode& corner = g.navNodes[9];
  EXPECT_EQ(corner.distanceTo[DIR_S], DISTANCE_NONE);
  // East of the corner lies node 0, so the baked distance spans the seam.
  EXPECT_NEAR(corner.distanceTo[DIR_E], glm::length(g.navNodes[0].position - corner.position), 1e-6f);
  EXPECT_NEAR(corner.distanceTo[DIR_N], 0.5f, 1e-6f);
  EXPECT_NEAR(g.AverageHeightDistance(), 0.5f, 1e-5f);
  // Neighbouring columns are 36 degrees apart on radius 1, and the distance is the straight chord:
  // 2 * sin(18 degrees), about 0.618, not the arc.
  EXPECT_NEAR(g.AverageColumnDistance(), 2.0f * std::sin(3.14159265f / 10.0f), 1e-5f);
  EXPECT_NEAR(g.minHeight, 0.0f, 1e-6f);
  EXPECT_NEAR(g.maxHeight, 9.5f, 1e-5f);
  ExpectNear(g.navNodes[0].normal, Vector3(0, 0, 1));
}

TEST(CylinderNavGrid, WorldPointsMapThroughTheEnginesTrunkCollider) {
  engine::World world;
  engine::PhysicsWorld physics;
  // Both are made current before the trunk is created, since Create is not told which world to
  // use.
  world.MakeCurrent();
  physics.MakeCurrent();
  engine::GameObject* trunk = engine::GameObject::Create("Trunk");
  trunk->SetLayer(11);  // inside the trunk-collider mask 2048
  auto* cyl = trunk->AddComponent<engine::CylinderCollider>();
  // Radius and height match MakeGrid, so a hit's texture coordinate falls on the same column and
  // row as in the grid.
  cyl->SetRadius(1.0f);
  cyl->SetHeight(10.0f);

  CylinderNavGrid g = MakeGrid();
  const PhysicsTrunkRaycaster ray;
  g.trunkCollider = &ray;
  struct Case {
    int c, r;
  };
  for (const Case k : {Case{3, 4}, Case{0, 0}, Case{9, 17}, Case{5, 10}}) {
    const CylinderNavNode& n = *g.Node(Vector2(k.c, k.r));
    Vector2 gid;
    ASSERT_TRUE(g.NearestGridId(n.position + n.normal * 0.3f, -n.normal, gid));
    EXPECT_EQ(gid, Vector2(k.c, k.r));
  }
  // On layer 0 the trunk is outside the ray's mask, so the lookup fails although the collider has
  // not moved.
  trunk->SetLayer(0);
  Vector2 gid;
  EXPECT_FALSE(g.NearestGridId(g.navNodes[0].position, -g.navNodes[0].normal, gid));
  EXPECT_EQ(gid, Vector2(-1, -1));
}
