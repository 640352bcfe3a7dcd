/*
 * Walks a CylinderNavAgent over a small cylinder grid and checks where it stops, how it speeds up
 * and brakes, and what it shows on its line renderer and animator. AgentFixture wires grid, agent,
 * line and animator together; a test then requests a destination and steps the agent by hand,
 * usually until it reports that it has stopped. Distances come out in round numbers because
 * neighbouring rows are 0.5 apart, and node ids read as row times ten plus column.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "game/nav/CylinderGridLayout.h"
#include "game/nav/CylinderNavAgent.h"

using engine::Vector2;
using engine::Vector3;
using namespace ug;

namespace {

// The agent keeps the addresses of its sibling members, so a fixture must stay where it was built
// and not be copied.
struct AgentFixture {
  CylinderNavGrid grid;
  CylinderNavAgent agent;
  engine::LineRenderer line;
  engine::Animator anim;  // no controller: a plain parameter store
  explicit AgentFixture(MoveType type) {
    // Ten columns by twenty rows. The grid must be laid before InitialiseForLevel, because that
    // call already places the agent on a node.
    CylinderGridLayout::Lay(grid, 1.0f, 0.0f, 10.0f, 10, 20);
    agent.MovementType = type;
    agent.lineRenderer = &line;
    agent.SetAnimCtrl(&anim);
    agent.InitialiseForLevel(&grid);
  }
  CylinderNavNode& At(int c, int r) { return *grid.Node(Vector2(c, r)); }
  // Steps until the agent stops; returns the step count, or -1 when it never arrives
  // or passes through a non-finite position.
  int Walk(int maxSteps = 20000) {
    // Positions are tested before the stop flag, so a NaN produced on the very last step still
    // gives -1. An agent that stops at once returns 1, which lets callers treat a result above 0
    // as arrival.
    for (int i = 0; i < maxSteps; ++i) {
      const bool moving = agent.UpdateAvatarMovement();
      const Vector3 p = agent.position;
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -1;
      if (!moving) return i + 1;
    }
    return -1;
  }
};

const MoveType kBothTypes[] = {MoveType::CatmullRom, MoveType::LinearOffset};
const char* Name(MoveType t) {
  return t == MoveType::CatmullRom ? "CatmullRom" : "LinearOffset";
}

}  // namespace

TEST(CylinderNavAgent, SnapsToTheLastColumnOfTheSecondRowFromTheTop) {
  AgentFixture f(MoveType::CatmullRom);
  // Node 189 is column 9 of row 18: 18 * 10 + 9, with rows counted from 0 to 19.
  EXPECT_EQ(f.agent.NodeId(), 189);
  EXPECT_EQ(f.agent.NextNodeId(), 189);
  EXPECT_EQ(f.agent.position, f.grid.navNodes[189].position);
  const Vector3 up = f.agent.Up();
  EXPECT_NEAR(glm::dot(up, f.grid.navNodes[189].normal), 1.0f, 1e-5f);
  f.agent.SnapToNodeId(5000);  // clamped into the grid
  EXPECT_EQ(f.agent.NodeId(), 199);
}

TEST(CylinderNavAgent, WalksToADistantSpotAndArrivesInBothModes) {
  for (MoveType type : kBothTypes) {
    SCOPED_TRACE(Name(type));
    AgentFixture f(type);
    // Column 8 to column 1 is three columns through the seam against seven the other way, so the
    // route also exercises the wrap-around.
    f.agent.SnapToNodeId(f.grid.GridIdToNodeId({8, 3}));
    Vector3 dst, nrm;
    ASSERT_TRUE(f.grid.SubGridPositionAndNormal({1, 9}, {0.3f, 0.6f}, dst, nrm));
    ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({1, 9}, dst, nrm));
    EXPECT_EQ(f.anim.GetFloat("Movement"), 1.0f);
    EXPECT_EQ(f.line.positionCount(),
              static_cast<int>(f.agent.GetPath().size()) * CylinderNavAgent::NodeCountMultiplier);
    const int steps = f.Walk();
    ASSERT_GT(steps, 0);
    // Linear mode may finish up to 0.011 short of the target; the spline must land on it.
    EXPECT_LT(glm::length(f.agent.position - dst), type == MoveType::CatmullRom ? 1e-5f : 0.011f);
    // The destination marker replaced the goal node, so the agent's cell is the last grid node walked.
    const auto& path = f.agent.GetPath();
    EXPECT_EQ(path.back()->nodeId, -1);
    EXPECT_EQ(f.agent.NextNodeId(), path[path.size() - 2]->nodeId);
    EXPECT_FLOAT_EQ(f.agent.GetTravelledDistance(), f.agent.GetTotalDistance());
    // A further request inside that cell is a straight hop from where it stands.
    f.agent.StopMovement();
    EXPECT_EQ(f.anim.GetFloat("Movement"), 0.0f);
    EXPECT_EQ(f.line.positionCount(), 0);
    // The node point of the agent's own cell is away from where it stands, so the request is
    // accepted and gives a path of just start and destination.
    const Vector2 cell = f.grid.NodeIdToGridId(f.agent.NextNodeId());
    ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition(cell, f.At(cell.x, cell.y).position,
                                                        f.At(cell.x, cell.y).normal));
    EXPECT_EQ(f.agent.GetPath().size(), 2u);
    EXPECT_EQ(f.line.positionCount(), 0);  // a hop draws no indicator
    ASSERT_GT(f.Walk(), 0);
    EXPECT_LT(glm::length(f.agent.position - f.At(cell.x, cell.y).position), 0.011f);
  }
}

TEST(CylinderNavAgent, IndicatorRunsFromTheDestinationBackToTheAgent) {
  AgentFixture f(MoveType::CatmullRom);
  f.agent.SnapToNodeId(f.grid.GridIdToNodeId({2, 2}));
  ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({2, 6}, f.At(2, 6).position, f.At(2, 6).normal));
  const int n = f.line.positionCount();
  // Five path entries: the start marker, then nodes 32, 42, 52 and 62.
  ASSERT_EQ(n, 5 * CylinderNavAgent::NodeCountMultiplier);
  // Index 0 is the destination, lifted 0.1 off the bark.
  EXPECT_NEAR(glm::length(f.line.GetPosition(0) - (f.At(2, 6).position + f.At(2, 6).normal * 0.1f)), 0.0f,
              1e-4f);
  EXPECT_GT(f.line.GetPosition(0).y, f.line.GetPosition(n - 1).y);
}

TEST(CylinderNavAgent, RequestForTheNodePointItStandsOnIsRefused) {
  AgentFixture f(MoveType::CatmullRom);
  const CylinderNavNode& here = f.grid.navNodes[189];
  EXPECT_FALSE(f.agent.SetDestinationByGridAndPosition({9, 18}, here.position, here.normal));
  EXPECT_FALSE(f.agent.IsMoving());
}

// With a segment length of 0, a division by that length gives NaN or infinity, which Walk turns
// into -1.
TEST(CylinderNavAgent, ZeroLengthSegmentsKeepPositionsFinite) {
  for (MoveType type : kBothTypes) {
    SCOPED_TRACE(Name(type));
    {
      // A hop to the agent's own position when that is not the node position.
      AgentFixture f(type);
      Vector3 p, n;
      ASSERT_TRUE(f.grid.SubGridPositionAndNormal({9, 18}, {0.4f, 0.4f}, p, n));
      ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({9, 18}, p, n));
      ASSERT_GT(f.Walk(), 0);
      f.agent.StopMovement();
      // Linear mode can stop slightly short, so the position is set by hand to make the second hop
      // exactly 0 long.
      f.agent.position = p;
      ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({9, 18}, p, n));
      EXPECT_EQ(f.agent.GetTotalDistance(), 0.0f);
      ASSERT_GT(f.Walk(), 0);
      EXPECT_LT(glm::length(f.agent.position - p), 1e-5f);
      EXPECT_NEAR(glm::length(f.agent.rotation), 1.0f, 1e-5f);
    }
    {
      // A start marker on the first path node: the search starts exactly on a node
      // that the route passes through.
      AgentFixture f(type);
      const CylinderNavNode& first = f.At(3, 5);
      // The start cell is (3, 4) but the start position is that of (3, 5), the first node on the
      // route. Marker and node coincide, which makes the first segment 0 long.
      ASSERT_TRUE(f.agent.PathFinding3(first.position, first.normal, f.At(3, 8).position, f.At(3, 8).normal,
                                       {3, 4}, {3, 8}));
      ASSERT_EQ(f.agent.SegmentLengths().front(), 0.0f);
      ASSERT_GT(f.Walk(), 0);
      EXPECT_LT(glm::length(f.agent.position - f.At(3, 8).position), 0.011f);
    }
  }
}

TEST(CylinderNavAgent, BrakesFromTheFirstStepWhenThePathIsShorterThanTheBrakingZone) {
  AgentFixture f(MoveType::CatmullRom);
  const CylinderNavNode& start = f.grid.navNodes[189];
  const Vector3 dst = start.position + Vector3(0, 0.5f, 0);
  ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({9, 18}, dst, start.normal));
  ASSERT_FLOAT_EQ(f.agent.GetTotalDistance(), 0.5f);
  f.agent.UpdateAvatarMovement();
  // k = lerp(1, 0.1, 0.5 / 1) = 0.55, speed = 0 + 0.1, step 0.02.
  EXPECT_NEAR(f.agent.GetTravelledDistance(), 0.55f * 0.1f * 0.02f, 1e-7f);
}

TEST(CylinderNavAgent, InterruptDropsSpeedAndItRecoversGradually) {
  AgentFixture f(MoveType::LinearOffset);
  f.agent.SnapToNodeId(f.grid.GridIdToNodeId({2, 1}));
  ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({2, 15}, f.At(2, 15).position, f.At(2, 15).normal));
  for (int i = 0; i < 60; ++i) f.agent.UpdateAvatarMovement();
  f.agent.InterruptMovement();
  EXPECT_FLOAT_EQ(f.agent.CurrentSpeed(), 0.05f);
  float prev = f.agent.CurrentSpeed();
  for (int i = 0; i < 20; ++i) {
    f.agent.UpdateAvatarMovement();
    // The bound is one-sided, since speed may also fall. The 1e-6 absorbs float rounding.
    EXPECT_LE(f.agent.CurrentSpeed() - prev, f.agent.Acceleration + 1e-6f);
    EXPECT_GE(f.agent.CurrentSpeed(), 0.01f);
    prev = f.agent.CurrentSpeed();
  }
  // The loop would also pass with a constant speed, so the final value has to show that it rose.
  EXPECT_GT(prev, 0.05f);
}

TEST(CylinderNavAgent, CountsWalkedDistanceOnlyInLinearModeWhileManaRegenerates) {
  struct Case {
    MoveType type;
    bool regen;
    bool grows;
  };
  const Case cases[] = {{MoveType::LinearOffset, true, true},
                        {MoveType::LinearOffset, false, false},
                        {MoveType::CatmullRom, true, false}};
  for (const Case& c : cases) {
    AgentFixture f(c.type);
    f.agent.isManaRegenActive = [&] { return c.regen; };
    f.agent.SnapToNodeId(f.grid.GridIdToNodeId({2, 1}));
    ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({2, 6}, f.At(2, 6).position, f.At(2, 6).normal));
    ASSERT_GT(f.Walk(), 0);
    if (c.grows) {
      EXPECT_NEAR(f.agent.GetCummulativeDistanceTravelled(), f.agent.GetTotalDistance(), 0.1f);
    } else {
      EXPECT_EQ(f.agent.GetCummulativeDistanceTravelled(), 0.0f);
    }
  }
}

TEST(CylinderNavAgent, SegmentIndexAndMoveForward) {
  AgentFixture f(MoveType::CatmullRom);
  f.agent.SnapToNodeId(f.grid.GridIdToNodeId({2, 2}));
  ASSERT_TRUE(f.agent.SetDestinationByGridAndPosition({2, 5}, f.At(2, 5).position, f.At(2, 5).normal));
  // Segments of 0.5 each: starts at 0, 0.5, 1.0; total 1.5.
  ASSERT_EQ(f.agent.SegmentLengths().size(), 3u);
  struct Case {
    float d;
    int seg;
  };
  // Values outside 0 to 1.5 clamp to the first or last segment, and a boundary such as 1.0 still
  // counts as segment 1, not 2.
  const Case cases[] = {{-1, 0},   {0, 0},    {0.25f, 0}, {0.5f, 0}, {0.75f, 1},
                        {1.0f, 1}, {1.2f, 2}, {1.5f, 2},  {9, 2}};
  for (const Case& c : cases) EXPECT_EQ(f.agent.SegmentIndex(c.d, 0), c.seg) << c.d;
  // Both outputs start at -1, so a call that leaves them unwritten fails the checks below.
  int s = -1;
  float lf = -1;
  EXPECT_FLOAT_EQ(f.agent.MoveForward(0.5f, 0.0f, s, lf), 0.5f);
  EXPECT_EQ(s, 0);
  EXPECT_FLOAT_EQ(lf, 1.0f);  // a distance exactly at a segment start belongs to the previous one
  // 1 + 5 = 6 runs past the end and is cut to the total of 1.5.
  EXPECT_FLOAT_EQ(f.agent.MoveForward(5.0f, 1.0f, s, lf), 1.5f);
  EXPECT_EQ(f.agent.GetPathNodeIndex(-3), 0);
  EXPECT_EQ(f.agent.GetPathNodeIndex(99), 3);
}
