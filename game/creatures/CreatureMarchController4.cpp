/*
 * Keeps a creature's place as path coordinates in travelTF, y along the path and x across it, and
 * turns them into a world pose on request. UpdateMovement advances the coordinates and
 * ApplyMovementToTransform then samples the spline. The three force methods only load
 * forceVelocity, forceCountdown and the hop flags, which UpdateMovement spends over the following
 * steps.
 */
#include "game/creatures/CreatureMarchController4.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug {

float CreatureMarchController4::OffsetXScaler = 0.2f;
float CreatureMarchController4::OffsetYScaler = 0.2f;

void CreatureMarchController4::InitialiseForWave(const Vantor::VNTLinearSplineW* spline, float xOffset,
                                                 engine::Transform* tr) {
  thePath = spline;
  travelTF = engine::Vector2(0.0f, 0.0f);
  travelRatio = 0.0f;
  naturalXOffset = xOffset;
  forceVelocity = engine::Vector2(0.0f, 0.0f);
  forceCountdown = 0.0f;
  isBounceBack = false;
  isJumpForward = false;
  ApplyMovementToTransform(tr);
}

void CreatureMarchController4::UpdateMovement(float speed, float step) {
  if (forceCountdown > 0.0f) {
    // Drains 5 units per second, so a knock of 1 lasts about 0.2 seconds.
    forceCountdown = std::max(forceCountdown - 5.0f * step, 0.0f);
    // Added per call and not scaled by step, so the distance pushed depends on the fixed step
    // rate. The push fades with the countdown and is 0 on the last step.
    travelTF += forceVelocity * engine::Mathf::Clamp01(forceCountdown);
    speed *= isBounceBack ? 0.2f : (isJumpForward ? 1.0f : 0.5f);
    if (forceCountdown <= 0.0f) {
      isBounceBack = false;
      isJumpForward = false;
    }
  }
  travelTF.y += speed * step;
  // Closes 1 percent of the sideways gap per call: an offset of 0.5 becomes 0.495.
  travelTF.x = engine::Mathf::Lerp(naturalXOffset, travelTF.x, 0.99f);
}

float CreatureMarchController4::ApplyMovementToTransform(engine::Transform* tr) {
  if (!thePath) {
    return travelRatio;
  }
  engine::Vector3 pos, up, fwd;
  travelRatio = thePath->Interpolate(travelTF, pos, up, fwd);
  if (isBounceBack) {
    // The lift is highest at the start and sinks as the countdown drains; a countdown of 2 gives
    // 0.3.
    pos += up * engine::Mathf::Clamp01(forceCountdown * 0.15f);
  } else if (isJumpForward) {
    pos += up * engine::Mathf::Clamp01(forceCountdown * 0.17f);
  }
  if (tr) {
    tr->SetPositionAndRotation(pos, engine::Quat::LookRotation(fwd, up));
  }
  return travelRatio;
}

void CreatureMarchController4::ApplyForce(const engine::Vector3& worldDir, float force, float massScale,
                                          const engine::Transform& tr) {
  isBounceBack = false;
  isJumpForward = false;
  const engine::Vector3 local = tr.InverseTransformDirection(worldDir);
  const engine::Vector2 n = engine::Vec2::Normalized(engine::Vector2(local.x, local.z));
  // Adds to any velocity left from earlier knocks, but clamping before scaling holds the result to
  // 0.25 * 0.2 = 0.05 with the default scaler.
  forceVelocity.x = std::clamp(forceVelocity.x + n.x, -0.25f, 0.25f) * OffsetXScaler;
  forceVelocity.y = std::clamp(forceVelocity.y + n.y, -0.25f, 0.25f) * OffsetYScaler;
  if (forceVelocity.y > 0.0f) {
    forceVelocity.y *= 0.25f;  // forward knocks are weaker
  }
  // Weak blasts count as at least 0.3 before mass is applied: force 0.1 with massScale 0.5 gives
  // 0.15.
  forceCountdown = engine::Mathf::Clamp01(std::clamp(force, 0.3f, 1.0f) * massScale);
}

void CreatureMarchController4::ApplyBounceBack(float duration, float randomX) {
  // Replaces the old velocity instead of adding to it, and the duration is not clamped.
  forceVelocity = engine::Vector2(randomX, -0.1f);
  forceCountdown = duration;
  isBounceBack = true;
  isJumpForward = false;
}

void CreatureMarchController4::ApplyJumpForward(float duration, float randomX) {
  forceVelocity = engine::Vector2(randomX, 0.1f);
  forceCountdown = duration;
  isJumpForward = true;
  isBounceBack = false;
}

}  // namespace ug
