/*
 * Rebuilds the camera's local position each frame from a captured rest pose plus shock, sway and
 * zoom offsets, so the offsets never pile up. ApplyShake and SetZoom only store values; Step turns
 * them into a pose, and LateUpdate calls it unless paused. The rest pose has to be captured before
 * the first Step, which Start sees to.
 */
#include "game/avatar/CameraShake.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/player/GameSettings.h"
#include "game/level/LEEngineHost.h"

namespace ug {

void CameraShake::Awake() {
  // The settings of the level it shakes (the rig is built under the runner).
  if (GameSettings* settings = LEEngineHost::Above(*this).GetSettings()) {
    ApplyShock = settings->CameraMotion();
  }
}

void CameraShake::Start() {
  // A rest pose captured by hand before Start is kept.
  if (!restCaptured_) {
    CaptureRestPose();
  }
}

void CameraShake::CaptureRestPose() {
  restCaptured_ = true;
  localCameraPos = transform().localPosition();
  localCameraRot = transform().localRotation();
  TgtCameraPos = localCameraPos;
  TgtCameraRot = localCameraRot;
}

void CameraShake::LateUpdate() {
  if (isPaused) {
    return;
  }
  Step(engine::Time::fixedUnscaledDeltaTime());
}

void CameraShake::Step(float fixedStep) {
  noiseX += noiseAdvanceStep;
  noiseY += noiseAdvanceStep;
  const float p = engine::Mathf::PerlinNoise(noiseX, noiseY);
  const float q = engine::Mathf::PerlinNoise(noiseX + noiseXOffset, noiseY + noiseYOffset);

  engine::Vector3 pos = localCameraPos;
  if (applyBoomShake) {
    // The remaining time also scales the shock, so it fades as it runs down: at power 1 with the
    // default fields it starts with 0.6 s and size 1.2, a reach of at most 0.72.
    const engine::Vector2 disc =
        engine::Random::InsideUnitCircle() * boomShakeAmount * engine::Mathf::Clamp01(boomShakeTimer);
    pos.x += disc.x;
    pos.y += disc.y;
    boomShakeTimer -= fixedStep;
    // Within rounding of zero counts as run out (0.2 s is ten steps of 0.02).
    if (boomShakeTimer <= 1e-5f) {
      boomShakeTimer = 0.0f;
      applyBoomShake = false;
    }
  }
  if (ApplyPos) {
    pos.x += (p - 0.5f) * motionScale * PosScale;
    pos.y += (q - 0.5f) * motionScale * PosScale;
  }
  pos.z = localCameraPos.z + zoomLevel;
  TgtCameraPos = pos;
  transform().SetLocalPosition(pos);
  if (ApplyRot) {
    const engine::Quaternion sway(1.0f, localCameraRot.x + (p - 0.5f) * motionScale * RotScale, 0.0f, 0.0f);
    TgtCameraRot = engine::Quat::Normalize(sway);
    transform().SetLocalRotation(TgtCameraRot);
  }
}

void CameraShake::ApplyShake(float power01) {
  if (!ApplyShock) {
    return;
  }
  applyBoomShake = true;
  boomShakeTimer = BoomShakeDuration * power01 + 0.2f;
  boomShakeAmount = BoomShakePower * power01 + 0.2f;
}

void CameraShake::SetZoom(float z) {
  zoomLevel = z;
  // Zooming out calms the sway: zoom 1 leaves 2/3 of it, zoom 3 or more none. Zero and negative
  // zoom keep it whole.
  motionScale = z > 0.0f ? std::max(3.0f - z, 0.0f) / 3.0f : 1.0f;
}

}  // namespace ug
