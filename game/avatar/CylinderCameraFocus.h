#pragma once
// Glides the cylinder camera to face a world point: the height nearest the point
// on the centre line (inside the vertical limits) and the angle round the trunk
// toward it, eased in and out over 1 / TrackingSpeed seconds of game time. In
// reverse the camera jumps to face the point and glides back to where it was.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/level/LEHooks.h"

namespace ug {

class CylinderCameraController;

class CylinderCameraFocus : public engine::Component, public LECameraFocusHooks {
 public:
  static constexpr const char* ClassName = "CylinderCameraFocus";

  void Awake() override;
  void Update() override;

  void SetCylinderCamera(engine::GameObject* camera) override;
  void SetCylinderCamera(CylinderCameraController* ccc) { cCam = ccc; }
  void SetFocusPoint(const engine::Vector3& wPos, bool inReverse) override;
  // Glides from the present location to `location` (angle, height).
  void GlideTo(const engine::Vector2& location);
  bool IsTracking() const { return isTracking; }
  // The location (angle, height) that faces `wPos`.
  engine::Vector2 LocationFacing(const engine::Vector3& wPos) const;
  // One frame of `dt` game seconds.
  void Step(float dt);

  CylinderCameraController* cCam = nullptr;
  float TrackingSpeed = 1.0f;
  bool isTracking = false;
  float trackingTime = 0.0f;
  engine::Vector2 srcCamTF{0.0f};
  engine::Vector2 tgtCamTF{0.0f};

 private:
  void StartGlide(const engine::Vector2& from, const engine::Vector2& to, bool jump);
};

}  // namespace ug
