#pragma once
// The level camera orbiting the trunk. Its location is an angle around the trunk
// (degrees) and a height along the trunk's centre line (0 bottom .. 1 top). A drag
// offsets the location, a release commits it and leaves inertia that dies away;
// dragging past a limit stretches with diminishing return and springs back on
// release. A pinch zooms (a wider or narrower field of view) and drifts back to
// neutral after a while without pinching. Level events change the limits and the
// distance, then call MoveDelta with a zero offset or RequestInternalUpdate.
//
// Objects: the controller's object holds the pivot CameraBase on the centre line;
// the rig (theVCamera) is the pivot's child at the camera distance, looking at the
// centre line; the main camera (with its CameraShake) hangs under the rig.
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/level/LEHooks.h"

namespace engine {
class GameObject;
class SceneCamera;
class Transform;
}  // namespace engine

namespace ug {

namespace Vantor {
class VNTLinearSpline;
}

class CameraShake;
class InputDispatcher2;
struct LevelSceneCamera;

enum class MoveState : int32_t { None = 0, Moving = 1, Completed = 2 };

class CylinderCameraController : public engine::Component, public LEOrbitCameraHooks {
 public:
  static constexpr const char* ClassName = "CylinderCameraController";
  static constexpr const char* CamDistToTreeCen = "_CamDistToTreeCen";

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // ---- input (pixels) ----
  // A drag in progress: its offset since it began.
  void MoveDelta(const engine::Vector2& offset);
  // The drag released, with the finger's motion in its last frame.
  void MoveDeltaCommit(const engine::Vector2& inertia);
  void ZoomFOV(float z);
  // A finger coming down on the view stops a flick's glide, as on any scrolled view:
  // what it touches stays where it was seen.
  void StopInertia() { camInertia = engine::Vector2(0.0f); }
  // The player's finger is dragging the view (until its release is committed): the
  // camera's own glides give way.
  void BeginUserDrag() { userDragging = true; }
  bool IsUserDragging() const { return userDragging; }
  // Places the camera now (after level events change the settings).
  void RequestInternalUpdate() { InternalMoveDelta(); }
  float DistanceAtY(float y) const;

  // ---- LEOrbitCameraHooks (the camera events) ----
  Limits GetLimits() const override;
  // A zero drag re-applies the new limits.
  void SetLimits(const Limits& limits) override;
  void SetCanRotate360(bool canRotate) override { CanRotate360 = canRotate; }
  void SetZoomAndFOV(float zLevel);
  // Copies the level scene's camera settings (limits, distances).
  void ApplySceneSettings(const LevelSceneCamera& settings);

  // One frame of inertia, spring-back and zoom return (`dt` unscaled seconds, `now`
  // the unscaled clock); LateUpdate calls it.
  void StepAfterUpdate(float dt, double now);
  // While a cutscene's virtual camera is live the rig takes its pose (and field of
  // view); when it goes the rig is placed on the trunk again. LateUpdate calls it.
  void FollowVirtualCamera();
  bool IsShowingVirtualCamera() const { return showingVCam; }
  void InternalMoveDelta();
  // Where the camera was last placed: angle 0..360 and height, rubber band included.
  engine::Vector2 ShownLocation() const { return shownLocation; }
  engine::SceneCamera* Camera() const { return theCamera; }

  // ---- scene-set ----
  const Vantor::VNTLinearSpline* GridCenterSpline = nullptr;
  engine::Transform* CameraBase = nullptr;
  engine::Vector2 CamBaseLocation{0.0f, 0.5f};
  engine::Vector2 camLocationDelta{0.0f};
  engine::Vector2 camInertia{0.0f};
  engine::Vector3 MoveSpeed{0.0f};
  engine::Vector2 InertiaSpeed{0.0f};
  engine::Vector2 InertiaDamper{0.0f};
  engine::Vector2 OverscrollThreshold{0.0f};
  bool CanRotate360 = true;
  float RotationLimitMin = 0.0f;
  float RotationLimitMax = 0.0f;
  float VerticalLimitMin = 0.1f;
  float VerticalLimitMax = 0.9f;
  float CameraDistance = 5.0f;
  float CamDistTopOffset = 0.0f;
  float LookAtScale = 1.0f;
  float LookAtTFOffset = 0.0f;
  engine::Vector3 Tilt{0.0f};
  float ScrollReturnTimer = 25.0f;
  float ZoomMin = -1.0f;
  float ZoomMax = 2.0f;
  float ZoomRestoreTime = 120.0f;

  // ---- state ----
  float zoomLevel = 0.0f;
  float defaultFOV = 50.0f;
  double cameraZoomedReturnTime = -1.0;
  MoveState moveState = MoveState::None;
  engine::GameObject* theVCamera = nullptr;
  engine::SceneCamera* theCamera = nullptr;
  CameraShake* theCameraShaker = nullptr;
  // Handed the controller and camera at start; the level's own when none is given.
  InputDispatcher2* inputDispatcher = nullptr;

 private:
  void ApplyDefaults();
  void CentreLine(float t, engine::Vector3& pos, engine::Vector3& up, engine::Vector3& fwd) const;
  engine::Vector2 shownLocation{0.0f};
  bool started_ = false;
  bool showingVCam = false;
  bool userDragging = false;
};

}  // namespace ug
