/*
 * Checks the grid search behind CylinderNavAgent and the heap that orders nodes by cost.
 * SearchFixture blocks cells, runs a search between two cells and reads back the path as node ids,
 * where -1 stands for a start or destination marker. Routes must wrap across the seam between
 * columns 9 and 0, stay on walkable nodes and cost no more than needed, also when the same grid is
 * searched many times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/nav/CylinderGridLayout.h"
#include "game/nav/CylinderNavAgent.h"
#include "game/nav/CylinderNavNodeHeap.h"

using engine::Vector2;
using engine::Vector3;
using namespace ug;

namespace {

struct SearchFixture {
  CylinderNavGrid grid;
  CylinderNavAgent agent;
  SearchFixture() {
    CylinderGridLayout::Lay(grid, 1.0f, 0.0f, 10.0f, 10, 20);
    agent.InitialiseForLevel(&grid);
  }
  CylinderNavNode& At(int c, int r) { return *grid.Node(Vector2(c, r)); }
  void Block(int c, int r, int type = NodeType_NBLOCK) { At(c, r).nodeType = type; }
  // Searches from the node position of one cell to the node position of another.
  bool Search(Vector2 from, Vector2 to, Vector3 dstOffset = Vector3(0)) {
    const CylinderNavNode& s = *grid.Node(from);
    // A goal cell for which Node gives null falls back to the origin; the start cell is
    // dereferenced directly and must exist.
    const Vector3 dst = grid.Node(to) ? grid.Node(to)->position + dstOffset : Vector3(0);
    return agent.PathFinding3(s.position, s.normal, dst, Vector3(0, 0, 1), from, to);
  }
  std::vector<int> PathIds() const {
    std::vector<int> ids;
    for (const CylinderNavNode* n : agent.GetPath()) ids.push_back(n->nodeId);
    return ids;
  }
};

}  // namespace

TEST(PathSearch, StepCostTakesTheShortWayAroundTheTrunk) {
  SearchFixture f;
  struct Case {
    Vector2 a, b;
    int cost;
  };
  // A diagonal step costs 14 and a straight one 10. From (0, 0) to (2, 3) that is 2 * 14 + 10 =
  // 38; from column 1 to 8 it is 3 steps backwards through the seam, not 7, so 30.
  const Case cases[] = {{{0, 0}, {9, 0}, 10}, {{0, 0}, {2, 3}, 38}, {{3, 3}, {3, 3}, 0},
                        {{1, 5}, {8, 5}, 30}, {{0, 0}, {5, 0}, 50}, {{9, 0}, {1, 2}, 28}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.agent.GetDistance(f.At(c.a.x, c.a.y), f.At(c.b.x, c.b.y)), c.cost);
    EXPECT_EQ(f.agent.GetDistance(f.At(c.b.x, c.b.y), f.At(c.a.x, c.a.y)), c.cost);
  }
}

TEST(CylinderNavNodeHeap, RemovesByFCostThenHCost) {
  std::vector<CylinderNavNode> nodes;
  for (int i = 0; i < 64; ++i) nodes.emplace_back(i);
  std::mt19937 rng(7);
  for (auto& n : nodes) {
    n.gCost = static_cast<int>(rng() % 50);
    n.hCost = static_cast<int>(rng() % 50);
  }
  // Equal FCost, lower hCost first.
  nodes[0].gCost = 0, nodes[0].hCost = 5;
  // Both sum to 5, so only hCost separates them: 1 goes ahead of 5.
  nodes[1].gCost = 4, nodes[1].hCost = 1;
  CylinderNavNodeHeap heap(64);
  for (auto& n : nodes) heap.Add(&n);
  EXPECT_EQ(heap.Count(), 64);
  EXPECT_TRUE(heap.Contains(&nodes[10]));
  // Its total is now at most -100 + 49 = -51, below every other node, but the heap is told of the
  // change only through UpdateItem.
  nodes[10].gCost = -100;  // improves while open
  heap.UpdateItem(&nodes[10]);
  EXPECT_EQ(heap.RemoveFirst(), &nodes[10]);
  EXPECT_FALSE(heap.Contains(&nodes[10]));

  std::vector<CylinderNavNode*> order;
  while (heap.Count() > 0) order.push_back(heap.RemoveFirst());
  ASSERT_EQ(order.size(), 63u);
  for (size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i - 1]->CompareTo(*order[i]), 0) << i;
  const auto pos0 = std::find(order.begin(), order.end(), &nodes[0]);
  const auto pos1 = std::find(order.begin(), order.end(), &nodes[1]);
  EXPECT_LT(pos1, pos0);
  EXPECT_EQ(heap.RemoveFirst(), nullptr);
  heap.Add(&nodes[3]);
  heap.Clear();
  EXPECT_EQ(heap.Count(), 0);
  EXPECT_FALSE(heap.Contains(&nodes[3]));
}

TEST(PathSearch, RoutesOverTheLattice) {
  struct Case {
    const char* name;
    Vector2 from, to;
    std::vector<Vector2> blocked;
    std::vector<int> ids;  // expected node ids of the path (-1 = marker)
  };
  // Ids are row * 10 + column. The start cell is represented by its marker, so the list continues
  // with the first cell after it: (2, 2) to (3, 3) gives -1, 33.
  const Case cases[] = {
      {"straight up", {2, 2}, {2, 6}, {}, {-1, 32, 42, 52, 62}},
      {"across the seam", {9, 5}, {1, 5}, {}, {-1, 50, 51}},
      {"diagonal across the seam", {0, 5}, {8, 7}, {}, {-1, 69, 78}},
      {"cuts the corner between two blocked nodes", {2, 2}, {3, 3}, {{3, 2}, {2, 3}}, {-1, 33}},
      {"neighbour cell", {4, 4}, {5, 4}, {}, {-1, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchFixture f;
    for (Vector2 b : c.blocked) f.Block(b.x, b.y);
    ASSERT_TRUE(f.Search(c.from, c.to));
    EXPECT_EQ(f.PathIds(), c.ids);
    EXPECT_TRUE(f.agent.IsMoving());
    // Every grid entry is walkable and each step is a neighbour step.
    const auto& path = f.agent.GetPath();
    // Starts at 2 because entry 0 is the marker, which has no id on the grid.
    for (size_t i = 2; i < path.size(); ++i)
      EXPECT_GE(f.grid.DirToNodes(path[i - 1]->nodeId, path[i]->nodeId), 0);
  }
}

TEST(PathSearch, GoesAroundAWallTheShortWayEvenThroughTheSeam) {
  SearchFixture f;
  for (int c = 1; c < 10; ++c) f.Block(c, 6);  // only column 0 stays open in row 6
  ASSERT_TRUE(f.Search({8, 4}, {8, 9}));
  bool passedOpening = false;
  for (const CylinderNavNode* n : f.agent.GetPath()) {
    if (n->nodeId >= 0) {
      EXPECT_EQ(n->nodeType, NodeType_NORMAL);
    }
    passedOpening |= n->nodeId == 60;
  }
  EXPECT_TRUE(passedOpening);
  // 8 -> 0 is two columns the short way (through 9), not eight.
  EXPECT_LE(f.agent.GetPath().size(), 8u);
}

TEST(PathSearch, UnreachableGoalFailsAndKeepsThePreviousPath) {
  struct Case {
    const char* name;
    std::vector<Vector2> blocked;
    int type;
  };
  // The last case closes all eight neighbours of (5, 10) and leaves the goal itself open.
  const Case cases[] = {
      {"goal is NBLOCK", {{5, 10}}, NodeType_NBLOCK},
      {"goal is UNWALKABLE", {{5, 10}}, NodeType_UNWALKABLE},
      {"goal walled off",
       {{4, 9}, {5, 9}, {6, 9}, {4, 10}, {6, 10}, {4, 11}, {5, 11}, {6, 11}},
       NodeType_UNWALKABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchFixture f;
    ASSERT_TRUE(f.Search({1, 1}, {1, 4}));
    const std::vector<int> before = f.PathIds();
    const float total = f.agent.GetTotalDistance();
    for (Vector2 b : c.blocked) f.Block(b.x, b.y, c.type);
    // Stopped first, so IsMoving can be true afterwards only if the failed search started a walk.
    f.agent.StopMovement();
    EXPECT_FALSE(f.Search({1, 1}, {5, 10}));
    EXPECT_EQ(f.PathIds(), before);
    EXPECT_EQ(f.agent.GetTotalDistance(), total);
    EXPECT_FALSE(f.agent.IsMoving());
  }
}

TEST(PathSearch, PathLengthsAndItsEnd) {
  SearchFixture f;
  // Destination off the goal node: the path ends with the destination marker.
  ASSERT_TRUE(f.Search({2, 2}, {4, 4}, Vector3(0, 0.1f, 0)));
  const auto& path = f.agent.GetPath();
  ASSERT_EQ(path.size(), 3u);  // marker, (3,3), marker
  EXPECT_EQ(path.back()->nodeId, -1);
  const auto& seg = f.agent.SegmentLengths();
  ASSERT_EQ(seg.size(), 2u);
  EXPECT_FLOAT_EQ(seg[0], glm::length(path[1]->position - path[0]->position));
  EXPECT_FLOAT_EQ(seg[1], glm::length(path[2]->position - path[1]->position));
  EXPECT_FLOAT_EQ(f.agent.GetTotalDistance(), seg[0] + seg[1]);
  EXPECT_EQ(f.agent.DestinationPostion(), f.At(4, 4).position + Vector3(0, 0.1f, 0));

  // Inner segments use the baked distances: make one recognisable.
  f.At(2, 3).distanceTo[DIR_N] = 0.777f;
  f.agent.StopMovement();
  ASSERT_TRUE(f.Search({2, 2}, {2, 5}));
  ASSERT_EQ(f.PathIds(), (std::vector<int>{-1, 32, 42, 52}));
  // Entry 1 to 2 is node 32 to 42, going north from (2, 3). The nodes did not move, so 0.777 can
  // come from the baked table alone.
  EXPECT_FLOAT_EQ(f.agent.SegmentLengths()[1], 0.777f);

  // A two-entry path: one straight segment.
  f.agent.StopMovement();
  ASSERT_TRUE(f.Search({2, 2}, {3, 2}, Vector3(0, 0.2f, 0)));
  // The goal is a neighbour and its node is replaced by the marker, so no grid node is left
  // between the two ends.
  ASSERT_EQ(f.agent.GetPath().size(), 2u);
  ASSERT_EQ(f.agent.SegmentLengths().size(), 1u);
  EXPECT_FLOAT_EQ(f.agent.GetTotalDistance(),
                  glm::length(f.At(3, 2).position + Vector3(0, 0.2f, 0) - f.At(2, 2).position));
}

TEST(PathSearch, RepeatedSearchesOnStaleScratchStayOptimal) {
  // One agent and one grid serve all 200 searches, so whatever earlier searches left on the nodes
  // is still there when the next begins.
  SearchFixture f;
  std::mt19937 rng(42);
  for (int i = 0; i < 200; ++i) {
    const Vector2 a(rng() % 10, rng() % 20), b(rng() % 10, rng() % 20);
    if (a == b) continue;
    f.agent.StopMovement();
    ASSERT_TRUE(f.Search(a, b));
    // Sum the step costs of the grid part: it equals the straight estimate on an open grid.
    const auto& path = f.agent.GetPath();
    // Entry 0 is the start marker, so the first step is priced from the start cell's own node.
    int cost = f.agent.GetDistance(*f.grid.Node(a), *path[1]);
    for (size_t k = 2; k < path.size(); ++k) cost += f.agent.GetDistance(*path[k - 1], *path[k]);
    // With nothing blocked the estimate is reachable, so a larger sum means a detour.
    EXPECT_EQ(cost, f.agent.GetDistance(*f.grid.Node(a), *f.grid.Node(b)));
  }
}
