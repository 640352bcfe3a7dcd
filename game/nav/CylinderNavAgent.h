#pragma once
// Walks the avatar over the trunk: plans a straight hop inside its cell or an
// A* route over the grid, then advances along it once per physics step, either
// exactly on a Catmull-Rom curve through the path or by steering toward a point
// a little ahead on the straight segments.
//
// The agent keeps its own pose (position, rotation); the avatar copies it onto
// its transform after each step, which keeps the navigation free of the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Maths.h"
#include "game/nav/CylinderNavGrid.h"
#include "game/nav/CylinderNavNodeHeap.h"

namespace engine {
class Animator;
class LineRenderer;
}  // namespace engine

namespace ug {

enum class MoveType : int32_t { CatmullRom = 0, LinearOffset = 1 };

class CylinderNavAgent {
 public:
  static constexpr int NodeCountMultiplier = 2;

  CylinderNavAgent();

  // ---- settings ----
  MoveType MovementType = MoveType::CatmullRom;
  float InterruptedSpeed = 0.05f;
  float MaxSpeed = 1.2f;
  float Acceleration = 0.1f;
  float MaxTurnRate = 5.0f;
  float MinTurnRate = 2.0f;
  float SlowDownDistance = 1.0f;
  // Length of one physics step, seconds (the engine's fixed step).
  float stepLength = 0.02f;

  // ---- links ----
  CylinderNavGrid* theGrid = nullptr;
  engine::LineRenderer* lineRenderer = nullptr;  // optional path indicator; not owned
  // Asked each LinearOffset step whether walked distance counts toward the score.
  std::function<bool()> isManaRegenActive;

  // ---- pose ----
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 Up() const { return rotation * engine::Vector3(0.0f, 1.0f, 0.0f); }
  engine::Vector3 Forward() const { return rotation * engine::Vector3(0.0f, 0.0f, 1.0f); }

  void SetAnimCtrl(engine::Animator* ac);
  void InitialiseForLevel(CylinderNavGrid* grid);
  void SnapToLastNode();
  void SnapToNodeId(int id);

  bool SetDestinationByGridAndPosition(const engine::Vector2& dstGId, const engine::Vector3& dstPos,
                                       const engine::Vector3& dstNorm);
  bool PathFindingLinear(const engine::Vector3& srcPos, const engine::Vector3& srcNorm,
                         const engine::Vector3& dstPos, const engine::Vector3& dstNorm,
                         const engine::Vector2& sGIdHint, const engine::Vector2& dGIdHint);
  bool PathFinding3(const engine::Vector3& srcPos, const engine::Vector3& srcNorm,
                    const engine::Vector3& dstPos, const engine::Vector3& dstNorm,
                    const engine::Vector2& sGIdHint, const engine::Vector2& dGIdHint);
  void RetracePath3(CylinderNavNode* startNode, CylinderNavNode* endNode, CylinderNavNode* actSNode,
                    CylinderNavNode* actDNode);
  int GetDistance(const CylinderNavNode& nodeA, const CylinderNavNode& nodeB) const;

  bool UpdateAvatarMovement();
  void StopMovement();
  void InternalStop();
  void InterruptMovement() { currentSpeed = InterruptedSpeed; }
  void GetReadyToMove();

  bool IsMoving() const { return isMoving; }
  const engine::Vector3& DestinationPostion() const { return destPosition; }
  const engine::Vector3& DestinationNormal() const { return destNormal; }
  float GetTravelledDistance() const { return travelledDistance; }
  float GetTotalDistance() const { return totalPathDistance; }
  float GetCummulativeDistanceTravelled() const { return cummulativeDistanceTravelled; }
  const std::vector<CylinderNavNode*>& GetPath() const { return pathNodes; }
  const std::vector<float>& SegmentLengths() const { return segmentLength; }
  float CurrentSpeed() const { return currentSpeed; }
  int NodeId() const { return nodeId; }
  int NextNodeId() const { return nextNodeId; }
  int CurrentSegmentIndex() const { return segmentIndex; }
  float LocalF() const { return localF; }

  float MoveForward(float distThisFrame, float travelledDist, int& segmentIdx, float& locF) const;
  int SegmentIndex(float distance, int hint) const;
  int GetPathNodeIndex(int idx) const;
  static engine::Vector3 GetCatmullRomPosition(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                               const engine::Vector3& p2, const engine::Vector3& p3);
  static engine::Vector3 GetCatmullRomDerivative(float t, const engine::Vector3& p0,
                                                 const engine::Vector3& p1, const engine::Vector3& p2,
                                                 const engine::Vector3& p3);
  void UpdatePathIndicator_CatmullRom(int nodeCount, const std::vector<CylinderNavNode*>& path,
                                      float totalDist);

 private:
  void UpdateMovement_CatmullRom();
  void UpdateLocation_Linear();
  void SetAnimMovement(float value);
  const CylinderNavNode& PathEntry(int idx) const {
    return *pathNodes[static_cast<size_t>(GetPathNodeIndex(idx))];
  }
  // Facing along `forward` with `up`, or the current rotation when forward is degenerate.
  engine::Quaternion FacingOrCurrent(const engine::Vector3& forward, const engine::Vector3& up) const;

  engine::Animator* animCtrl = nullptr;  // "Movement" 1 while walking, 0 stopped; not owned
  int nodeId = 0;
  float currentSpeed = 0.0f;
  bool isMoving = false;
  engine::Vector3 destPosition{0.0f};
  engine::Vector3 destNormal{0.0f};
  std::unique_ptr<CylinderNavNodeHeap> openSet;
  // Closed set: a node is closed when its stamp equals the current search's.
  std::vector<uint32_t> closedStamp;
  uint32_t searchStamp = 0;
  // The grid's topology, tabled once per level so a search does no division:
  // neighbour ids by direction (NextNodeIdByDir), column and row of each node,
  // and the cost of one step in each direction (GetDistance of neighbours).
  void BuildSearchTables();
  int Heuristic(int nodeA, int nodeB) const;
  int DirectionBetween(int fromNodeId, int toNodeId) const;
  std::vector<int32_t> neighbourIds;
  std::vector<int32_t> columnOf;
  std::vector<int32_t> rowOf;
  int stepCost[8] = {};
  std::vector<CylinderNavNode*> pathNodes;
  std::vector<float> segmentLength;
  std::vector<float> cummulativeSegmentLength;
  float totalPathDistance = 0.0f;
  float travelledDistance = 0.0f;
  int segmentIndex = 0;
  float localF = 0.0f;
  int nextNodeId = 0;
  CylinderNavNode actualSrcNode{-1};
  CylinderNavNode actualDstNode{-1};
  float cummulativeDistanceTravelled = 0.0f;
};

}  // namespace ug
