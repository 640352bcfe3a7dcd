/*
 * Plans a route over the column-and-row grid and walks a pose along it, one fixed step per call.
 * InitialiseForLevel has to run before an A* search, since it sizes the heap, closed marks and
 * neighbour tables. A destination becomes a list of path nodes plus two parallel tables, segment
 * lengths and the distance at which each segment starts, and GetReadyToMove rewinds progress.
 * UpdateAvatarMovement then advances the pose in one of two styles, both of which turn walked
 * distance into a segment and a fraction through MoveForward.
 */
#include "game/nav/CylinderNavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/nav/CylinderNavHelper.h"
#include "game/splines/VNTSplineUtil.h"

namespace ug {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Linear quaternion blend along the shorter arc, normalised.
Quaternion LerpQuat(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // A quaternion and its negative are the same rotation; without the flip a negative dot product
  // would turn the long way round.
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
               a.z + (bb.z - a.z) * t);
  // Blending two unit quaternions shortens the result, so it is scaled back; a zero length returns
  // a instead of dividing by zero.
  const float len = glm::length(r);
  return len > 0.0f ? r / len : a;
}

}  // namespace

CylinderNavAgent::CylinderNavAgent() {
  pathNodes.reserve(100);
  segmentLength.reserve(100);
  cummulativeSegmentLength.reserve(100);
}

void CylinderNavAgent::SetAnimCtrl(engine::Animator* ac) {
  animCtrl = ac;
  // The animator gets its movement parameter now (at its present value), so the first
  // stop in play adds nothing to it.
  if (animCtrl != nullptr) animCtrl->SetFloat("Movement", animCtrl->GetFloat("Movement"));
}

void CylinderNavAgent::SetAnimMovement(float value) {
  if (animCtrl != nullptr) animCtrl->SetFloat("Movement", value);
}

// A null grid ends the set-up early. Closed marks and stamp both restart at 0, and the first
// search raises the stamp to 1, so no node begins closed.
void CylinderNavAgent::InitialiseForLevel(CylinderNavGrid* grid) {
  theGrid = grid;
  if (theGrid == nullptr) return;
  SnapToLastNode();
  openSet = std::make_unique<CylinderNavNodeHeap>(theGrid->NodeCount());
  closedStamp.assign(static_cast<size_t>(theGrid->NodeCount()), 0u);
  searchStamp = 0;
  BuildSearchTables();
}

// Each node owns eight consecutive entries: the neighbour of node 5 in direction 2 is at 5 * 8 + 2
// = 42. An entry is -1 where the step leaves the rows.
void CylinderNavAgent::BuildSearchTables() {
  const int n = theGrid->NodeCount();
  const int columns = theGrid->columns;
  neighbourIds.resize(static_cast<size_t>(n) * 8);
  columnOf.resize(static_cast<size_t>(n));
  rowOf.resize(static_cast<size_t>(n));
  for (int id = 0; id < n; ++id) {
    columnOf[static_cast<size_t>(id)] = id % columns;
    rowOf[static_cast<size_t>(id)] = id / columns;
    for (int dir = 0; dir < 8; ++dir)
      neighbourIds[static_cast<size_t>(id) * 8 + static_cast<size_t>(dir)] =
          theGrid->NextNodeIdByDir(dir, id);
  }
  for (int dir = 0; dir < 8; ++dir) {
    int dc = std::abs(CylinderNavHelper::kColumnStep[dir]) % columns;
    // The shorter way round counts: on 12 columns a difference of 11 becomes 1.
    dc = std::min(dc, columns - dc);
    const int dr = std::abs(CylinderNavHelper::kRowStep[dir]);
    stepCost[dir] = 14 * std::min(dc, dr) + 10 * std::abs(dc - dr);
  }
}

// Diagonal steps at 14 cover the smaller difference and straight steps at 10 the rest. On 12
// columns, columns 1 and 11 are 2 apart; with 5 rows between them the result is 14 * 2 + 10 * 3 =
// 58. Keep the prices equal to those in stepCost: an estimate above the real remaining cost could
// make the search settle on a longer route.
int CylinderNavAgent::Heuristic(int nodeA, int nodeB) const {
  const int columns = theGrid->columns;
  int dc = std::abs(columnOf[static_cast<size_t>(nodeA)] - columnOf[static_cast<size_t>(nodeB)]);
  dc = std::min(dc, columns - dc);
  const int dr = std::abs(rowOf[static_cast<size_t>(nodeA)] - rowOf[static_cast<size_t>(nodeB)]);
  return 14 * std::min(dc, dr) + 10 * std::abs(dc - dr);
}

// Picks the last column of the row below the top one: 10 columns and 5 rows give id 39, in row 3.
// A single row gives -1, which SnapToNodeId raises to 0.
void CylinderNavAgent::SnapToLastNode() {
  if (theGrid == nullptr) return;
  SnapToNodeId(theGrid->columns * (theGrid->rows - 1) - 1);
}

void CylinderNavAgent::SnapToNodeId(int id) {
  if (theGrid == nullptr || theGrid->NodeCount() == 0) return;
  id = std::clamp(id, 0, theGrid->NodeCount() - 1);
  const CylinderNavNode& node = *theGrid->Node(id);
  position = node.position;
  const Vector3 up = Vantor::VNTSplineUtil::SafeNormalize(node.normal);
  // Shortest turn from world up to the node's normal; a zero normal gives no axis, so the old
  // rotation stays.
  if (glm::dot(up, up) > 0.0f) rotation = glm::normalize(Quaternion(Vector3(0.0f, 1.0f, 0.0f), up));
  nodeId = id;
  // Planning starts from nextNodeId, so it has to follow the snap.
  nextNodeId = id;
}

// Plans from the cell the agent is heading into, not from nodeId, which changes only on a snap.
// Within one cell it makes a straight hop, otherwise it searches. False means no new walk began:
// no grid, no route, or the agent already stands exactly on the requested node.
bool CylinderNavAgent::SetDestinationByGridAndPosition(const Vector2& dstGId, const Vector3& dstPos,
                                                       const Vector3& dstNorm) {
  if (theGrid == nullptr) return false;
  const Vector2 current = theGrid->NodeIdToGridId(nextNodeId);
  if (current == dstGId) {
    const CylinderNavNode* node = theGrid->Node(current);
    if (node != nullptr && dstPos == node->position && dstPos == position) return false;
    return PathFindingLinear(position, Up(), dstPos, dstNorm, current, dstGId);
  }
  return PathFinding3(position, Up(), dstPos, dstNorm, current, dstGId);
}

// Builds a single segment, with tables {len} and {0}. pathNodes points at the agent's own end
// nodes, so the path holds only while the agent stays at the same address.
bool CylinderNavAgent::PathFindingLinear(const Vector3& srcPos, const Vector3& srcNorm, const Vector3& dstPos,
                                         const Vector3& dstNorm, const Vector2& sGIdHint,
                                         const Vector2& dGIdHint) {
  (void)sGIdHint;
  (void)dGIdHint;
  pathNodes.clear();
  segmentLength.clear();
  cummulativeSegmentLength.clear();
  totalPathDistance = 0.0f;
  actualSrcNode.position = srcPos;
  actualSrcNode.normal = srcNorm;
  actualDstNode.position = dstPos;
  actualDstNode.normal = dstNorm;
  destPosition = dstPos;
  destNormal = dstNorm;
  pathNodes.push_back(&actualSrcNode);
  pathNodes.push_back(&actualDstNode);
  const float len = glm::length(dstPos - srcPos);
  cummulativeSegmentLength.push_back(0.0f);
  segmentLength.push_back(len);
  totalPathDistance = len;
  GetReadyToMove();
  return true;
}

// Same measure as Heuristic, but worked out from the ids, so it needs no search tables.
int CylinderNavAgent::GetDistance(const CylinderNavNode& nodeA, const CylinderNavNode& nodeB) const {
  const int columns = theGrid != nullptr ? theGrid->columns : 1;
  int dc = std::abs(nodeA.nodeId % columns - nodeB.nodeId % columns);
  dc = std::min(dc, columns - dc);
  const int dr = std::abs(nodeA.nodeId / columns - nodeB.nodeId / columns);
  return 14 * std::min(dc, dr) + 10 * std::abs(dc - dr);
}

// Searches from cell to cell; the exact end points come in only when the route is retraced. A null
// goal matches no node, so the search empties the open set and returns false.
bool CylinderNavAgent::PathFinding3(const Vector3& srcPos, const Vector3& srcNorm, const Vector3& dstPos,
                                    const Vector3& dstNorm, const Vector2& sGIdHint,
                                    const Vector2& dGIdHint) {
  actualSrcNode.position = srcPos;
  actualSrcNode.normal = srcNorm;
  actualDstNode.position = dstPos;
  actualDstNode.normal = dstNorm;
  if (theGrid == nullptr || !openSet) return false;
  CylinderNavNode* start = theGrid->Node(sGIdHint);
  CylinderNavNode* goal = theGrid->Node(dGIdHint);
  if (start == nullptr) return false;
  if (neighbourIds.size() != static_cast<size_t>(theGrid->NodeCount()) * 8) BuildSearchTables();

  openSet->Clear();
  // Raising the stamp reopens every node without touching the array.
  if (++searchStamp == 0) {  // stamp wrapped: forget every old closed mark
    std::fill(closedStamp.begin(), closedStamp.end(), 0u);
    searchStamp = 1;
  }
  openSet->Add(start);

  for (;;) {
    if (openSet->Count() == 0) return false;
    CylinderNavNode* current = openSet->RemoveFirst();
    closedStamp[static_cast<size_t>(current->nodeId)] = searchStamp;
    // Tested when the goal leaves the heap, not when first seen, so a cheaper way in can still
    // replace its parent.
    if (current == goal) break;
    const int32_t* next = &neighbourIds[static_cast<size_t>(current->nodeId) * 8];
    for (int dir = DIR_N; dir <= DIR_NW; ++dir) {
      const int nid = next[dir];
      if (nid < 0) continue;
      CylinderNavNode* neighbour = &theGrid->navNodes[static_cast<size_t>(nid)];
      // The start cell is not checked here, so the agent may leave a blocked cell, but a blocked
      // goal is not reached.
      if (neighbour->nodeType != NodeType_NORMAL || closedStamp[static_cast<size_t>(nid)] == searchStamp)
        continue;
      const int cost = current->gCost + stepCost[dir];
      const bool open = openSet->Contains(neighbour);
      // Nodes keep costs from earlier searches. For a node that is not open the old gCost means
      // nothing and is overwritten; for an open one only a cheaper route counts.
      if (cost < neighbour->gCost || !open) {
        neighbour->gCost = cost;
        neighbour->hCost = goal != nullptr ? Heuristic(nid, goal->nodeId) : 0;
        neighbour->parentNode = current;
        if (open) {
          // The cost changed in place, so the heap has to reposition the node.
          openSet->UpdateItem(neighbour);
        } else {
          openSet->Add(neighbour);
        }
      }
    }
  }

  RetracePath3(start, goal, &actualSrcNode, &actualDstNode);
  destPosition = dstPos;
  destNormal = dstNorm;
  return true;
}

// Turns parent links into the walking list and its length tables. The start cell's own node is
// left out, so the agent heads straight for the next cell instead of first visiting that node.
void CylinderNavAgent::RetracePath3(CylinderNavNode* startNode, CylinderNavNode* endNode,
                                    CylinderNavNode* actSNode, CylinderNavNode* actDNode) {
  pathNodes.clear();
  // Parent links set by this search always lead back to the start; the cap only
  // guards against a caller handing in nodes from different searches.
  int guard = theGrid != nullptr ? theGrid->NodeCount() : 0;
  for (CylinderNavNode* n = endNode; n != nullptr && n != startNode && guard-- > 0; n = n->parentNode)
    pathNodes.push_back(n);
  pathNodes.push_back(actSNode);
  std::reverse(pathNodes.begin(), pathNodes.end());
  if (pathNodes.size() < 2) {
    // Start and goal are the same cell: walk straight to the destination point.
    pathNodes.push_back(actDNode);
  } else if (pathNodes.back()->position != actDNode->position) {
    // The exact destination replaces the goal node rather than following it, which avoids a detour
    // through the node's position.
    pathNodes.back() = actDNode;
  }

  totalPathDistance = 0.0f;
  segmentLength.clear();
  cummulativeSegmentLength.clear();
  const int count = static_cast<int>(pathNodes.size());
  for (int i = 1; i < count; ++i) {
    const CylinderNavNode& a = *pathNodes[static_cast<size_t>(i - 1)];
    const CylinderNavNode& b = *pathNodes[static_cast<size_t>(i)];
    float len = glm::length(b.position - a.position);
    // The first and last segments touch the exact end points, so their lengths are measured; inner
    // ones run from node to node and can take the baked distance.
    if (i != 1 && i != count - 1 && theGrid != nullptr) {
      const int dir = DirectionBetween(a.nodeId, b.nodeId);
      // Only a baked neighbour distance is used; anything else keeps the straight line.
      if (dir >= 0 && a.distanceTo[static_cast<size_t>(dir)] >= 0.0f)
        len = a.distanceTo[static_cast<size_t>(dir)];
    }
    // Stored before len is added, so each entry is where its segment starts: lengths 2 and 3 give
    // starts 0 and 2 and a total of 5.
    cummulativeSegmentLength.push_back(totalPathDistance);
    totalPathDistance += len;
    segmentLength.push_back(len);
  }
  UpdatePathIndicator_CatmullRom(count, pathNodes, totalPathDistance);
  GetReadyToMove();
}

int CylinderNavAgent::DirectionBetween(int fromNodeId, int toNodeId) const {
  // Same answer as the grid's DirToNodes, read from the neighbour table.
  if (fromNodeId < 0 || toNodeId < 0 || static_cast<size_t>(fromNodeId) * 8 >= neighbourIds.size())
    return theGrid->DirToNodes(fromNodeId, toNodeId);
  const int32_t* next = &neighbourIds[static_cast<size_t>(fromNodeId) * 8];
  for (int dir = 0; dir < 8; ++dir)
    if (next[dir] == toNodeId) return dir;
  // Not neighbours; RetracePath3 then keeps the measured length.
  return -1;
}

// Dropping the speed makes the next walk accelerate from rest; InternalStop alone keeps it.
void CylinderNavAgent::StopMovement() {
  currentSpeed = 0.0f;
  InternalStop();
}

void CylinderNavAgent::InternalStop() {
  isMoving = false;
  SetAnimMovement(0.0f);
  if (lineRenderer != nullptr) lineRenderer->SetPositionCount(0);
}

// currentSpeed is not reset, so a new destination chosen mid-walk continues at the present pace.
void CylinderNavAgent::GetReadyToMove() {
  travelledDistance = 0.0f;
  segmentIndex = 0;
  localF = 0.0f;
  isMoving = true;
  SetAnimMovement(1.0f);
}

// Changes nothing in the agent, so look-ahead and indicator sampling can use it too. With segments
// 2 and 3 long, 3 walked plus 0.5 gives 3.5: segment 1, fraction (3.5 - 2) / 3 = 0.5.
float CylinderNavAgent::MoveForward(float distThisFrame, float travelledDist, int& segmentIdx,
                                    float& locF) const {
  const float d = std::clamp(travelledDist + distThisFrame, 0.0f, std::max(totalPathDistance, 0.0f));
  segmentIdx = SegmentIndex(d, 0);
  if (segmentIdx < 0 || segmentIdx >= static_cast<int>(segmentLength.size())) {
    engine::LogError(" something wrong here");
    segmentIdx = 0;
    locF = 0.0f;
    return d;
  }
  const float len = segmentLength[static_cast<size_t>(segmentIdx)];
  // A zero-length segment counts as already walked, never 0/0.
  locF = len > 0.0f ? (d - cummulativeSegmentLength[static_cast<size_t>(segmentIdx)]) / len : 1.0f;
  return d;
}

// Finds the last segment that starts before the distance. A distance exactly on a joint stays with
// the segment ending there: starts 0 and 2 with distance 2 give segment 0, at fraction 1.
int CylinderNavAgent::SegmentIndex(float distance, int hint) const {
  const int last = static_cast<int>(cummulativeSegmentLength.size()) - 1;
  if (distance <= 0.0f) return 0;
  if (distance >= totalPathDistance) return std::max(last, 0);
  if (last < hint) return 0;
  int result = hint;
  for (int i = hint; i <= last && distance > cummulativeSegmentLength[static_cast<size_t>(i)]; ++i)
    result = i;
  return result;
}

// Indices past either end repeat the end node, which supplies the missing outer control points of
// the curve. An empty path still yields 0, so callers must ensure there are nodes.
int CylinderNavAgent::GetPathNodeIndex(int idx) const {
  return std::clamp(idx, 0, std::max(static_cast<int>(pathNodes.size()) - 1, 0));
}

// t = 0 gives p1 and t = 1 gives p2, so the curve passes through the path nodes; p0 and p3 only
// shape the bend.
Vector3 CylinderNavAgent::GetCatmullRomPosition(float t, const Vector3& p0, const Vector3& p1,
                                                const Vector3& p2, const Vector3& p3) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Derivative of GetCatmullRomPosition with respect to t, so the two formulas must change together.
Vector3 CylinderNavAgent::GetCatmullRomDerivative(float t, const Vector3& p0, const Vector3& p1,
                                                  const Vector3& p2, const Vector3& p3) {
  return (-0.5f * p0 + 0.5f * p2) + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) * (2.0f * t) +
         (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3) * (3.0f * t * t);
}

Quaternion CylinderNavAgent::FacingOrCurrent(const Vector3& forward, const Vector3& up) const {
  // Written as a negated test so that a NaN forward also keeps the current rotation.
  if (!(glm::dot(forward, forward) > 1e-12f)) return rotation;
  return Vantor::VNTSplineUtil::LookRotation(forward, up);
}

bool CylinderNavAgent::UpdateAvatarMovement() {
  if (isMoving && !pathNodes.empty() && !segmentLength.empty()) {
    if (MovementType == MoveType::CatmullRom) {
      UpdateMovement_CatmullRom();
    } else {
      UpdateLocation_Linear();
    }
  }
  return isMoving;
}

void CylinderNavAgent::UpdateMovement_CatmullRom() {
  float k = 1.0f;
  const float over = travelledDistance - (totalPathDistance - SlowDownDistance);
  // With a total of 5, a slow-down distance of 1 and 4.5 walked, over is 0.5 and k is 0.55. The
  // floor of 0.1 keeps the agent moving until it arrives.
  if (over > 0.0f) k = Lerp(1.0f, 0.1f, SlowDownDistance > 0.0f ? Clamp01(over / SlowDownDistance) : 1.0f);
  // Acceleration is added per step, not per second: at 0.1, a speed of 1.2 takes about 12 steps
  // from rest.
  currentSpeed = std::clamp(currentSpeed + Acceleration, 0.0f, MaxSpeed);
  travelledDistance = MoveForward(k * currentSpeed * stepLength, travelledDistance, segmentIndex, localF);

  const CylinderNavNode& p0 = PathEntry(segmentIndex - 1);
  const CylinderNavNode& p1 = PathEntry(segmentIndex);
  const CylinderNavNode& p2 = PathEntry(segmentIndex + 1);
  const CylinderNavNode& p3 = PathEntry(segmentIndex + 2);
  // The exact end points carry id -1 and leave nextNodeId on the last real cell.
  if (p2.nodeId != -1) nextNodeId = p2.nodeId;
  position = GetCatmullRomPosition(localF, p0.position, p1.position, p2.position, p3.position);
  rotation =
      FacingOrCurrent(GetCatmullRomDerivative(localF, p0.position, p1.position, p2.position, p3.position),
                      glm::mix(p1.normal, p2.normal, localF));
  // MoveForward clamps to the total, so this turns false on the step that reaches the end.
  isMoving = travelledDistance < totalPathDistance;
}

// Moves along the agent's own forward direction, so the position can leave the segments and
// travelledDistance only estimates progress along them.
void CylinderNavAgent::UpdateLocation_Linear() {
  // 1. Look-ahead point on the straight segments.
  int s = 0;
  float f = 0.0f;
  // The returned distance is dropped, so progress stays put. With the default settings the
  // look-ahead is at most 0.1 * 1.35 * 0.02 = 0.0027.
  MoveForward(std::min(currentSpeed, Acceleration) * 1.35f * stepLength, travelledDistance, s, f);
  const CylinderNavNode& a = PathEntry(s);
  const CylinderNavNode& b = PathEntry(s + 1);
  const Vector3 target = glm::mix(a.position, b.position, f);
  const Vector3 targetUp = Vantor::VNTSplineUtil::SafeNormalize(glm::mix(a.normal, b.normal, f));

  // 2.-5. Desired facing, braking, speed and turn rate.
  const Quaternion q = FacingOrCurrent(target - position, targetUp);
  const float facing = std::fabs(glm::dot(q, rotation));
  float k = 1.0f;
  const float over = travelledDistance - (totalPathDistance - SlowDownDistance);
  if (over > 0.0f) k = Lerp(1.0f, 0.2f, SlowDownDistance > 0.0f ? Clamp01(over / SlowDownDistance) : 1.0f);
  // facing is the cosine of half the angle between the two rotations. Aligned gives full
  // acceleration, 5/6 (about 67 degrees off) gives none, and less brakes, so sharp bends are taken
  // slowly.
  currentSpeed = std::clamp(currentSpeed + Acceleration * (6.0f * facing - 5.0f), 0.01f, MaxSpeed);
  // Slower agents turn faster: half of MaxSpeed with rates 5 and 2 gives 3.5.
  const float turnRate = Lerp(MaxTurnRate, MinTurnRate, MaxSpeed > 0.0f ? currentSpeed / MaxSpeed : 1.0f);

  // 6. Distance this step.
  const float e = k * currentSpeed * stepLength;
  if (isManaRegenActive && isManaRegenActive()) cummulativeDistanceTravelled += e;

  // 7. Past the path's length: ease onto the destination.
  bool walk = true;
  if (travelledDistance >= totalPathDistance) {
    const Vector3 toDest = destPosition - position;
    const float q2 = glm::dot(toDest, toDest);
    // q2 is squared, so the limits are 0.01 and about 0.045 units. Between them a quarter of the
    // gap closes each step; farther out the agent keeps walking toward the path's end.
    if (q2 < 0.0001f) {
      currentSpeed = 0.0f;
      InternalStop();
      position = destPosition;
      rotation = LerpQuat(rotation, FacingOrCurrent(Forward(), destNormal), 0.8f);
      walk = false;
    } else if (q2 < 0.002f) {
      position += toDest * 0.25f;
      rotation = LerpQuat(rotation, FacingOrCurrent(Forward(), destNormal), 0.25f);
      walk = false;
    }
  }

  // 8. Turn toward the look-ahead point and walk forward.
  if (walk) {
    // Turn before moving, because the move uses the new forward direction.
    rotation = LerpQuat(rotation, q, turnRate * stepLength);
    position += Forward() * e;
    travelledDistance = MoveForward(e, travelledDistance, segmentIndex, localF);
    const CylinderNavNode& next = PathEntry(segmentIndex + 1);
    if (next.nodeId != -1) nextNodeId = next.nodeId;
  }

  // 9. Trim the walked part of the indicator.
  if (lineRenderer != nullptr && lineRenderer->positionCount() > 0) {
    const int segments = static_cast<int>(segmentLength.size());
    // Points run from the destination back to the agent, so a lower count drops those nearest the
    // agent. With 5 segments and the agent in segment 3, 2 * 2 = 4 remain.
    const int points = std::max(std::min(segments - segmentIndex, segments - 1), 0) * NodeCountMultiplier;
    // Only ever shortens: a stopped agent's emptied line stays empty.
    lineRenderer->SetPositionCount(std::min(points, lineRenderer->positionCount()));
  }
}

// Samples the path at equal distances, the last point at its total length. MoveForward reads the
// agent's length tables, so they must already be filled for this same path.
void CylinderNavAgent::UpdatePathIndicator_CatmullRom(int nodeCount,
                                                      const std::vector<CylinderNavNode*>& path,
                                                      float totalDist) {
  if (lineRenderer == nullptr || path.empty()) return;
  const int n = nodeCount * NodeCountMultiplier;
  lineRenderer->SetPositionCount(n);
  if (n <= 0) return;
  const float step = totalDist / static_cast<float>(n);
  float dist = 0.0f;
  for (int j = 0; j < n; ++j) {
    int s = 0;
    float f = 0.0f;
    dist = MoveForward(step, dist, s, f);
    const auto entry = [&](int idx) -> const CylinderNavNode& {
      return *path[static_cast<size_t>(std::clamp(idx, 0, static_cast<int>(path.size()) - 1))];
    };
    const Vector3 p = GetCatmullRomPosition(f, entry(s - 1).position, entry(s).position,
                                            entry(s + 1).position, entry(s + 2).position);
    const Vector3 up = glm::mix(entry(s).normal, entry(s + 1).normal, f);
    // Filling backwards puts the destination at index 0, which the trimming in
    // UpdateLocation_Linear relies on.
    lineRenderer->SetPosition(n - 1 - j, p + up * 0.1f);
  }
}

}  // namespace ug
