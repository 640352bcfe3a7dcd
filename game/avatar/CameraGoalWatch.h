#pragma once
// Keeps the goal in the player's sight. Each frame it notes the creatures close to
// the end of their path (where they bite the trunk) that the camera does not see.
// The HUD draws a marker at the screen's edge toward them (a tap on it turns the
// camera there); when the trunk is hit while such a creature was unseen and the
// player is not dragging, the camera glides to where the hit came from, so a loss
// of trunk is never left unexplained.
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug {

class CylinderCameraController;
class CylinderCameraFocus;
class LEManager;

class CameraGoalWatch : public engine::Component {
 public:
  static constexpr const char* ClassName = "CameraGoalWatch";
  // Path progress from which a creature counts as near the goal.
  static constexpr float NearGoal = 0.8f;

  // Makes room for as many unseen creatures as the pool holds: no allocation in play.
  void Awake() override;
  void LateUpdate() override;
  // One frame against the runner's creatures and trunk (LateUpdate calls it).
  void Step();
  // Turns the camera toward the nearest unseen creature near the goal; false when none.
  bool LookAtUnseen();

  // ---- what the HUD shows ----
  int UnseenCount() const { return static_cast<int>(unseen_.size()); }
  // -1: the nearest unseen one is round the trunk to the left, 1: to the right, 0: none.
  int Side() const { return side_; }
  // Glides made because the trunk was hit out of sight.
  int NudgeCount() const { return nudges_; }

  CylinderCameraController* cam = nullptr;
  CylinderCameraFocus* focus = nullptr;
  LEManager* runner = nullptr;

 private:
  std::vector<engine::Vector3> unseen_;
  int side_ = 0;
  int nudges_ = 0;
  float lastTrunkHP_ = -1.0f;
};

}  // namespace ug
