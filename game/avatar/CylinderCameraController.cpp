/*
 * Turns drags, flicks and pinches into a pose of the rig around a centre line. CamBaseLocation
 * holds the committed angle and height and camLocationDelta the drag in progress;
 * InternalMoveDelta places pivot and rig from their sum, so a change to either shows only after it
 * runs. MoveDelta previews a drag, MoveDeltaCommit folds it into the base and sets the inertia,
 * and StepAfterUpdate then lets the inertia die and pulls the location back inside its limits. A
 * live virtual camera overrides the resulting pose at the end of LateUpdate.
 */
#include "game/avatar/CylinderCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneCamera.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/CameraEventNotifier.h"
#include "game/avatar/CameraShake.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/nav/LevelSceneData.h"
#include "game/splines/VNTLinearSpline.h"

namespace ug {

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;
using engine::Mathf::Repeat;

// A vector that is zero in all its components counts as not set. One nonzero component keeps the
// whole vector, its zeros included.
void CylinderCameraController::ApplyDefaults() {
  if (MoveSpeed == engine::Vector3(0.0f)) {
    MoveSpeed = engine::Vector3(0.2f, -0.0008f, 0.0005f);
  }
  if (InertiaSpeed == engine::Vector2(0.0f)) {
    InertiaSpeed = engine::Vector2(10.0f, 0.1f);
  }
  if (InertiaDamper == engine::Vector2(0.0f)) {
    InertiaDamper = engine::Vector2(35.0f, 35.0f);
  }
  if (OverscrollThreshold == engine::Vector2(0.0f)) {
    OverscrollThreshold = engine::Vector2(100.0f, 0.05f);
  }
}

void CylinderCameraController::Awake() {
  ApplyDefaults();
}

void CylinderCameraController::Start() {
  // Running twice would read defaultFOV from a camera that may already be zoomed, and would reset
  // the zoom.
  if (started_) {
    return;
  }
  started_ = true;
  ApplyDefaults();
  if (!CameraBase) {
    engine::GameObject* base = engine::GameObject::Create("_CameraBase", &transform());
    CameraBase = &base->transform();
  }
  if (!theVCamera && CameraBase->childCount() > 0) {
    theVCamera = &CameraBase->GetChild(0)->gameObject();
  }
  if (theVCamera) {
    if (!theCamera) {
      theCamera = theVCamera->GetComponentInChildren<engine::SceneCamera>(true);
    }
    if (!theCameraShaker) {
      theCameraShaker = theVCamera->GetComponentInChildren<CameraShake>(true);
    }
  }
  if (!CanRotate360) {
    // A limited view starts midway between its limits, whatever angle was set before: limits of 20
    // and 80 give 50.
    CamBaseLocation.x = (RotationLimitMin + RotationLimitMax) * 0.5f;
  }
  moveState = MoveState::None;
  zoomLevel = 0.0f;
  cameraZoomedReturnTime = -1.0;
  if (theCamera) {
    defaultFOV = theCamera->fieldOfView();
  }
  InternalMoveDelta();
  if (inputDispatcher) {
    inputDispatcher->SetCameraController(this, theCamera);
  }
}

// Only stores the values; the rig moves at the next InternalMoveDelta.
void CylinderCameraController::ApplySceneSettings(const LevelSceneCamera& s) {
  CanRotate360 = s.CanRotate360;
  RotationLimitMin = s.RotationLimitMin;
  RotationLimitMax = s.RotationLimitMax;
  VerticalLimitMin = s.VerticalLimitMin;
  VerticalLimitMax = s.VerticalLimitMax;
  CameraDistance = s.CameraDistance;
  CamDistTopOffset = s.CamDistTopOffset;
  LookAtScale = s.LookAtScale;
  LookAtTFOffset = s.LookAtTFOffset;
  CamBaseLocation = engine::Vector2(engine::Mathf::Repeat(s.StartAngle, 360.0f), s.StartHeight);
}

LEOrbitCameraHooks::Limits CylinderCameraController::GetLimits() const {
  Limits l;
  l.distance = CameraDistance;
  l.rotationMin = RotationLimitMin;
  l.rotationMax = RotationLimitMax;
  l.verticalMin = VerticalLimitMin;
  l.verticalMax = VerticalLimitMax;
  l.overscrollY = OverscrollThreshold.y;
  return l;
}

void CylinderCameraController::SetLimits(const Limits& l) {
  CameraDistance = l.distance;
  RotationLimitMin = l.rotationMin;
  RotationLimitMax = l.rotationMax;
  VerticalLimitMin = l.verticalMin;
  VerticalLimitMax = l.verticalMax;
  OverscrollThreshold.y = l.overscrollY;
  // This also clears the inertia and any drag offset and sets the state to Moving, so a flick
  // under way ends here.
  MoveDelta(engine::Vector2(0, 0));
}

float CylinderCameraController::DistanceAtY(float y) const {
  return Lerp(CameraDistance, CameraDistance + CamDistTopOffset, y);
}

// ---------------------------------------------------------------- input

void CylinderCameraController::MoveDelta(const engine::Vector2& offset) {
  moveState = MoveState::Moving;
  // The offset counts from the start of the drag, so it replaces the last one instead of adding to
  // it. At the default speeds 100 pixels across turn 20 degrees, and 100 pixels in y change the
  // height by -0.08.
  camLocationDelta = engine::Vector2(offset.x * MoveSpeed.x, offset.y * MoveSpeed.y);
  camInertia = engine::Vector2(0.0f);
  InternalMoveDelta();
}

void CylinderCameraController::MoveDeltaCommit(const engine::Vector2& inertia) {
  moveState = MoveState::Completed;
  userDragging = false;
  float x = CamBaseLocation.x + camLocationDelta.x;
  if (CanRotate360) {
    x = Repeat(x, 360.0f);
  } else {
    // The committed angle may stay past a limit by up to the threshold; StepAfterUpdate brings it
    // back from there.
    x = Clamp(x, RotationLimitMin - OverscrollThreshold.x, RotationLimitMax + OverscrollThreshold.x);
  }
  // With the default threshold of 0.05 the height is held to 0.05..0.95, wider than the 0.15..0.85
  // that the default limits allow at rest, which leaves room to spring back.
  const float y =
      Clamp(CamBaseLocation.y + camLocationDelta.y, OverscrollThreshold.y, 1.0f - OverscrollThreshold.y);
  CamBaseLocation = engine::Vector2(x, y);
  const float dt = engine::Time::unscaledDeltaTime();
  // The height flick carries on the way the drag moved the camera (the drag's height
  // speed is negative: a finger moving up lowers the camera).
  const float heightSense = MoveSpeed.y < 0.0f ? -1.0f : 1.0f;
  // The inertia is a step per frame, not a speed per second: 10 pixels at a dt of 0.02 with the
  // default speed give 2 degrees. The clamps bound what one jumpy frame can throw.
  camInertia = engine::Vector2(dt * Clamp(inertia.x, -500.0f, 500.0f) * InertiaSpeed.x,
                               dt * Clamp(inertia.y, -200.0f, 200.0f) * InertiaSpeed.y * heightSense);
  // The offset is already in the base, so it must be cleared before placing or it would count
  // twice.
  camLocationDelta = engine::Vector2(0.0f);
  InternalMoveDelta();
}

void CylinderCameraController::ZoomFOV(float z) {
  zoomLevel = Clamp(zoomLevel + MoveSpeed.z * z, ZoomMin, ZoomMax);
  SetZoomAndFOV(zoomLevel);
  // Each pinch pushes the return to neutral back by the full ZoomRestoreTime.
  cameraZoomedReturnTime = engine::Time::unscaledTime() + ZoomRestoreTime;
}

void CylinderCameraController::SetZoomAndFOV(float zLevel) {
  float fov = defaultFOV;
  float shaderValue = 0.0f;
  // The shader value runs from -1 at ZoomMax to 1 at ZoomMin. With the default limits and a field
  // of view of 50, zoom 2 gives 58 and -1, zoom -1 gives 48 and 1. A limit of zero would divide by
  // zero, hence the checks.
  if (zoomLevel > 0.0f) {
    fov = defaultFOV + 4.0f * zLevel;
    shaderValue = ZoomMax != 0.0f ? -zoomLevel / ZoomMax : 0.0f;
  } else if (zoomLevel < 0.0f) {
    fov = defaultFOV + 2.0f * zLevel;
    shaderValue = ZoomMin != 0.0f ? zoomLevel / ZoomMin : 0.0f;
  }
  if (theCamera) {
    theCamera->SetFieldOfView(fov);
  }
  engine::Shader::SetGlobalFloat(CamDistToTreeCen, shaderValue);
  if (theCameraShaker) {
    theCameraShaker->SetZoom(zLevel);
  }
}

// ---------------------------------------------------------------- placing

void CylinderCameraController::CentreLine(float t, engine::Vector3& pos, engine::Vector3& up,
                                          engine::Vector3& fwd) const {
  if (GridCenterSpline && GridCenterSpline->CPCountIncludeLast() > 0) {
    GridCenterSpline->InterpolateY01(t, pos, up, fwd);
    return;
  }
  // No centre line: a unit-tall vertical axis through the origin.
  pos = engine::Vector3(0.0f, t, 0.0f);
  // `fwd` runs along the line and `up` across it, so the vertical axis has its forward pointing
  // up.
  up = engine::Vec3::Forward;
  fwd = engine::Vec3::Up;
}

void CylinderCameraController::InternalMoveDelta() {
  // 1. Height, stretching with diminishing return past the limits.
  const float a = CamBaseLocation.y + camLocationDelta.y;
  const float low = VerticalLimitMin + OverscrollThreshold.y;
  const float high = VerticalLimitMax - OverscrollThreshold.y;
  float t = Clamp(a, low, high);
  // The 1 inside the logarithm makes the stretch start at zero, so nothing jumps at the limit.
  // With a low end of 0.15, a height of 0.05 shows as about 0.14.
  if (a < low) {
    t -= std::log(0.1f * (low - a) + 1.0f);
  } else if (a > high) {
    t += std::log(0.1f * (a - high) + 1.0f);
  }
  // 2. Angle, likewise when limited.
  const float x = CamBaseLocation.x + camLocationDelta.x;
  float angle = 0.0f;
  if (CanRotate360) {
    angle = Repeat(x, 360.0f);
  } else {
    angle = Clamp(x, RotationLimitMin, RotationLimitMax);
    // Dragging 10 degrees past a limit shows as ln(11), about 2.4 degrees.
    if (x < RotationLimitMin) {
      angle -= std::log((RotationLimitMin - x) + 1.0f);
    } else if (x > RotationLimitMax) {
      angle += std::log((x - RotationLimitMax) + 1.0f);
    }
    angle = Repeat(angle, 360.0f);
  }
  // Recorded before the early returns, so ShownLocation is right even without a pivot or rig.
  shownLocation = engine::Vector2(angle, t);
  if (!CameraBase) {
    return;
  }

  // 3. The pivot on the centre line, turned about the line by the angle.
  engine::Vector3 pos, up, fwd;
  CentreLine(t, pos, up, fwd);
  const engine::Vector3 axis =
      engine::Vec3::SqrMagnitude(fwd) > 0.0f ? engine::Vec3::Normalized(fwd) : engine::Vec3::Up;
  // The turn about up is applied first, then tilted onto the line; in the other order the pivot
  // would turn about world up instead of the line.
  CameraBase->SetPositionAndRotation(pos, engine::Quat::FromToRotation(engine::Vec3::Up, axis) *
                                              engine::Quat::AngleAxis(angle, engine::Vec3::Up));

  // 4.-5. The rig at the distance for this height, looking at the centre line.
  if (!theVCamera) {
    return;
  }
  engine::Transform& rig = theVCamera->transform();
  // The position has to be set before the view is worked out below, which reads the rig's world
  // position.
  rig.SetLocalPosition(engine::Vector3(0.0f, 0.0f, DistanceAtY(t)));
  const engine::Vector3 lookAt = [&] {
    engine::Vector3 p, u, f;
    // A LookAtScale below 1 draws the target toward the middle of the line: at 0.5 with no offset,
    // height 0.2 looks at 0.35 and 0.8 at 0.65. A scale of 1 looks straight across.
    CentreLine(LookAtTFOffset + t * LookAtScale + (1.0f - LookAtScale) * 0.5f, p, u, f);
    return p;
  }();
  const engine::Vector3 view = lookAt - rig.position();
  engine::Quaternion look =
      engine::Vec3::SqrMagnitude(view) > 0.0f ? engine::Quat::LookRotation(view, axis) : rig.rotation();
  if (engine::Vec3::SqrMagnitude(Tilt) > 0.0f) {
    look = look * engine::Quat::FromToRotation(engine::Vec3::Up, Tilt);
  }
  rig.SetRotation(look);
}

// ---------------------------------------------------------------- after the frame's updates

void CylinderCameraController::LateUpdate() {
  // The virtual camera comes last, so its pose wins over the one placed by the inertia step.
  StepAfterUpdate(engine::Time::unscaledDeltaTime(), engine::Time::unscaledTime());
  FollowVirtualCamera();
}

void CylinderCameraController::FollowVirtualCamera() {
  const CameraEventNotifier* vcam = CameraEventNotifier::Live();
  if (!vcam || !theVCamera) {
    // On the first frame without a live virtual camera the pose and field of view are put back
    // once; later frames leave them alone.
    if (showingVCam) {
      showingVCam = false;
      InternalMoveDelta();
      SetZoomAndFOV(zoomLevel);
    }
    return;
  }
  showingVCam = true;
  theVCamera->transform().SetPositionAndRotation(vcam->transform().position(), vcam->transform().rotation());
  if (theCamera && vcam->FieldOfView > 0.0f) {
    theCamera->SetFieldOfView(vcam->FieldOfView);
  }
}

void CylinderCameraController::StepAfterUpdate(float dt, double now) {
  // Inertia, spring-back and zoom return all wait for a committed drag.
  if (moveState != MoveState::Completed) {
    return;
  }
  bool changed = false;
  const bool dragLeft = camLocationDelta != engine::Vector2(0.0f);

  // 1. Angle inertia.
  if (camInertia.x != 0.0f) {
    // The step shrinks before it is added. At a dt of 0.01 and a damper of 35 it loses 35 percent,
    // so 2 degrees become 1.3; below 0.01 it is cut to zero, which lets the spring-back begin.
    camInertia.x = Lerp(camInertia.x, 0.0f, dt * InertiaDamper.x);
    if (std::fabs(camInertia.x) < 0.01f) {
      camInertia.x = 0.0f;
    }
    CamBaseLocation.x += camInertia.x;
    if (CanRotate360) {
      CamBaseLocation.x = Repeat(CamBaseLocation.x, 360.0f);
    } else if (CamBaseLocation.x < RotationLimitMin || CamBaseLocation.x > RotationLimitMax) {
      // Past a limit the step is halved again each frame, so a flick soon runs out there.
      camInertia.x *= 0.5f;
    }
    changed = true;
  }
  // 2. Height inertia.
  if (camInertia.y != 0.0f) {
    camInertia.y = Lerp(camInertia.y, 0.0f, dt * InertiaDamper.y);
    if (std::fabs(camInertia.y) < 0.001f) {
      camInertia.y = 0.0f;
    }
    CamBaseLocation.y += camInertia.y;
    if (CanRotate360 &&
        (CamBaseLocation.y < OverscrollThreshold.y || CamBaseLocation.y > 1.0f - OverscrollThreshold.y)) {
      camInertia.y *= 0.5f;
    }
    changed = true;
  }
  // 3. Angle spring-back.
  if (!CanRotate360 && camInertia.x == 0.0f && !dragLeft) {
    const float f = dt * ScrollReturnTimer;
    float& ax = CamBaseLocation.x;
    if (ax < RotationLimitMin) {
      ax = Lerp(ax, RotationLimitMin, f);
      if (std::fabs(ax - RotationLimitMin) < 0.1f) {
        ax = RotationLimitMin;
      }
      changed = true;
    } else if (ax > RotationLimitMax) {
      ax = Lerp(ax, RotationLimitMax, f);
      if (std::fabs(ax - RotationLimitMax) < 0.1f) {
        ax = RotationLimitMax;
      }
      changed = true;
    }
  }
  // 4. Height spring-back.
  const float low = VerticalLimitMin + OverscrollThreshold.y;
  const float high = VerticalLimitMax - OverscrollThreshold.y;
  float& y = CamBaseLocation.y;
  // This branch places the rig itself, so the other one places it only when an earlier step moved
  // the base: one placement a frame at most.
  if (camInertia.y == 0.0f && !dragLeft && (y < low || y > high)) {
    const float target = y < low ? low : high;
    y = Lerp(y, target, dt * ScrollReturnTimer);
    if (std::fabs(y - target) < 0.01f) {
      y = target;
    }
    InternalMoveDelta();
  } else if (changed) {
    InternalMoveDelta();
  }
  // 5. Zoom return.
  if (cameraZoomedReturnTime >= 0.0 && now > cameraZoomedReturnTime) {
    zoomLevel =
        engine::Mathf::SmoothStep(zoomLevel, 0.0f, static_cast<float>(now - cameraZoomedReturnTime) * 0.01f);
    if (std::fabs(zoomLevel) < 0.01f) {
      zoomLevel = 0.0f;
      cameraZoomedReturnTime = -1.0;
    }
    SetZoomAndFOV(zoomLevel);
  }
}

}  // namespace ug
