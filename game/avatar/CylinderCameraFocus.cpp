/*
 * Glides the level camera by writing the controller's CamBaseLocation each frame and asking it to
 * place itself. SetFocusPoint derives the target from a world point through LocationFacing, while
 * GlideTo is given one; both go through StartGlide, which replaces a glide under way. Step then
 * eases from source to target until it arrives or the player drags.
 */
#include "game/avatar/CylinderCameraFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/level/LEManager.h"
#include "game/splines/VNTLinearSpline.h"

namespace ug {

void CylinderCameraFocus::Awake() {
  if (LEManager* runner = GetComponent<LEManager>()) {
    runner->AttachCameraFocus(this);
  }
}

void CylinderCameraFocus::SetCylinderCamera(engine::GameObject* camera) {
  cCam = camera ? camera->GetComponent<CylinderCameraController>() : nullptr;
}

engine::Vector2 CylinderCameraFocus::LocationFacing(const engine::Vector3& wPos) const {
  if (!cCam) {
    return engine::Vector2(0.0f);
  }
  const Vantor::VNTLinearSpline* line = cCam->GridCenterSpline;
  // Without a line the world height serves as the position, matching the controller's unit-tall
  // axis.
  float t = line ? line->FindNearestTF01(wPos) : wPos.y;
  t = std::clamp(t, cCam->VerticalLimitMin, cCam->VerticalLimitMax);
  engine::Vector3 pos(0.0f, t, 0.0f), up = engine::Vec3::Forward, fwd = engine::Vec3::Up;
  if (line && line->CPCountIncludeLast() > 0) {
    line->InterpolateY01(t, pos, up, fwd);
  }
  const engine::Vector3 axis =
      engine::Vec3::SqrMagnitude(fwd) > 0.0f ? engine::Vec3::Normalized(fwd) : engine::Vec3::Up;
  // Measured in the plane across the centre line, so a point above or below it
  // gives the same angle as one level with it.
  const engine::Vector3 dir = engine::Vec3::ProjectOnPlane(wPos - pos, axis);
  const engine::Vector3 ref = engine::Vec3::ProjectOnPlane(engine::Vec3::Forward, axis);
  float angle = 0.0f;
  if (engine::Vec3::SqrMagnitude(dir) > 0.0f && engine::Vec3::SqrMagnitude(ref) > 0.0f) {
    angle = engine::Vec3::SignedAngle(ref, dir, axis);
  }
  // The signed angle is brought into 0..360, so -90 becomes 270.
  return engine::Vector2(engine::Mathf::Repeat(angle, 360.0f), t);
}

void CylinderCameraFocus::SetFocusPoint(const engine::Vector3& wPos, bool inReverse) {
  if (!cCam) {
    return;
  }
  const engine::Vector2 current = cCam->CamBaseLocation;
  const engine::Vector2 facing = LocationFacing(wPos);
  // In reverse the camera jumps to face the point, then glides back to where it was.
  StartGlide(inReverse ? facing : current, inReverse ? current : facing, inReverse);
}

void CylinderCameraFocus::GlideTo(const engine::Vector2& location) {
  if (cCam) {
    StartGlide(cCam->CamBaseLocation, location, false);
  }
}

void CylinderCameraFocus::StartGlide(const engine::Vector2& from, const engine::Vector2& to, bool jump) {
  srcCamTF = from;
  tgtCamTF = to;
  if (cCam->CanRotate360) {
    // The short way round.
    while (tgtCamTF.x - srcCamTF.x > 180.0f) {
      tgtCamTF.x -= 360.0f;
    }
    // Going from 350 to 10 differs by -340, so the target becomes 370 and the glide covers 20
    // degrees forward. Step wraps the angle once it arrives.
    while (tgtCamTF.x - srcCamTF.x < -180.0f) {
      tgtCamTF.x += 360.0f;
    }
  }
  if (jump) {
    cCam->CamBaseLocation = srcCamTF;
    cCam->RequestInternalUpdate();
  }
  trackingTime = 0.0f;
  isTracking = true;
}

void CylinderCameraFocus::Update() {
  Step(engine::Time::deltaTime());
}

void CylinderCameraFocus::Step(float dt) {
  if (!isTracking || !cCam) {
    return;
  }
  // The player's drag takes the camera over.
  if (cCam->IsUserDragging()) {
    isTracking = false;
    return;
  }
  // Stopped time holds the glide, but the drag check above still cancels it.
  if (dt == 0.0f) {
    return;
  }
  // Capped at 1 so that the last step lands on the target and the end test below is met.
  trackingTime = std::min(trackingTime + dt * TrackingSpeed, 1.0f);
  cCam->CamBaseLocation = engine::Vector2(engine::Mathf::SmoothStep(srcCamTF.x, tgtCamTF.x, trackingTime),
                                          engine::Mathf::SmoothStep(srcCamTF.y, tgtCamTF.y, trackingTime));
  cCam->RequestInternalUpdate();
  if (trackingTime >= 1.0f) {
    isTracking = false;
    if (cCam->CanRotate360) {
      cCam->CamBaseLocation.x = engine::Mathf::Repeat(cCam->CamBaseLocation.x, 360.0f);
    }
  }
}

}  // namespace ug
