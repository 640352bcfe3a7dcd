/*
 * Moves a marker and a camera along two splines of different lengths in proportion to each other.
 * Set supplies the splines and StartMove begins the walk; each StepFrame then advances followTF,
 * the camera's distance, and derives aimTF, the marker's, from the same ratio. Past the end the
 * walk stops itself and notifies the listener.
 */
#include "game/creatures/CreaturePathWalker.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/splines/VNTLinearSpline.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug {

namespace {
// A cap per frame whatever the frame time, so the camera glides towards its spline point instead
// of jumping.
constexpr float CameraMaxStepPerFrame = 0.25f;
}

void CreaturePathWalker::Set(const Vantor::VNTLinearSplineW* creatureSpline,
                             const Vantor::VNTLinearSpline* cameraSpline, float spd,
                             CreaturePathWalkerListener* callback, engine::Material* lineMaterial) {
  creaturePath2 = creatureSpline;
  cameraPath2 = cameraSpline;
  SpeedMultiplier = spd;
  // Lengths are read once here, so a spline that changes length needs another Set. A missing
  // spline counts as length 0.
  TargetMaxDistance = creatureSpline ? creatureSpline->TotalLength() : 0.0f;
  FollowMaxDistance = cameraSpline ? cameraSpline->TotalLength() : 0.0f;
  pathMaterial = lineMaterial;
  leCallback = callback;
}

void CreaturePathWalker::ResetPosition() {
  aimTF = 0.0f;
  followTF = 0.0f;
  if (creaturePath2) {
    engine::Vector3 pos, up, fwd;
    creaturePath2->Interpolate(engine::Vector2(0.0f, 0.0f), pos, up, fwd);
    transform().SetPosition(pos);
  }
}

void CreaturePathWalker::StartMove() {
  ResetPosition();
  if (VirtualCamera) {
    VirtualCamera->SetActive(true);
    if (cameraPath2) {
      // Placed directly on the start, since StepFrame would need many capped moves to bring it
      // there from afar.
      VirtualCamera->transform().SetPosition(cameraPath2->Interpolate(0.0f));
    }
  }
  if (pathMaterial) {
    pathMaterial->SetFloat("_Reveal", 0.0f);
  }
  isMoving = true;
}

// Ends the walk without notifying the listener, and leaves the marker and the revealed line as
// they are.
void CreaturePathWalker::Stop() {
  isMoving = false;
  if (VirtualCamera) {
    VirtualCamera->SetActive(false);
  }
  aimTF = 0.0f;
  followTF = 0.0f;
}

float CreaturePathWalker::GetCompletionRatio() const {
  return TargetMaxDistance > 0.0f ? engine::Mathf::Clamp01(aimTF / TargetMaxDistance) : 0.0f;
}

void CreaturePathWalker::Update() {
  StepFrame(engine::Time::deltaTime());
}

void CreaturePathWalker::StepFrame(float dt) {
  if (!isMoving) {
    return;
  }
  const float r = FollowMaxDistance > 0.0f ? followTF / FollowMaxDistance : 1.0f;
  // Eased in over the first fifth of the camera path and out over the last.
  float s = CamMoveSpeed;
  if (r < 0.2f) {
    // Starts at 0.1 rather than 0, because a speed of 0 at r = 0 would never leave the start. At r
    // = 0.1 the factor is 0.55.
    s *= engine::Mathf::Lerp(0.1f, 1.0f, r / 0.2f);
  } else if (r > 0.8f) {
    s *= engine::Mathf::Lerp(1.0f, 0.2f, (r - 0.8f) / 0.2f);
  }
  followTF += s * dt * SpeedMultiplier;
  aimTF = r * TargetMaxDistance;
  // The marker must pass its end by 0.1, so a path of length 20 finishes once r exceeds 1.005. A
  // path of length 0 can never do that and ends on the ratio instead.
  if (aimTF > TargetMaxDistance + 0.1f || (TargetMaxDistance <= 0.0f && r >= 1.0f)) {
    // Stopping comes before the callback, so a listener that calls StartMove again does not have
    // its new walk cancelled.
    Stop();
    if (leCallback) {
      leCallback->NotifyCameraFollowCompleted();
    }
    return;
  }
  if (VirtualCamera && cameraPath2) {
    // followTF runs a little past the end before the walk finishes, so it is clamped for sampling.
    const float tf = std::clamp(followTF, 0.0f, FollowMaxDistance);
    engine::Transform& cam = VirtualCamera->transform();
    cam.SetPosition(
        engine::Vec3::MoveTowards(cam.position(), cameraPath2->Interpolate(tf), CameraMaxStepPerFrame));
  }
  if (creaturePath2) {
    engine::Vector3 pos, up, fwd;
    creaturePath2->Interpolate(engine::Vector2(0.0f, aimTF), pos, up, fwd);
    transform().SetPosition(pos);
  }
  if (pathMaterial) {
    pathMaterial->SetFloat("_Reveal", GetCompletionRatio());
  }
}

}  // namespace ug
