#pragma once
// Moves a creature along its creature path: distance travelled along the path and a
// sideways position across it, with knocks from blasts (and ability bounces and
// leaps) that push it about for a moment before it drifts back to its own line.
#include "engine/core/Maths.h"

namespace engine {
class Transform;
}

namespace ug {

namespace Vantor {
struct VNTLinearSplineW;
}

class CreatureMarchController4 {
 public:
  // Knock scale sideways and along the path.
  static float OffsetXScaler;
  static float OffsetYScaler;

  // Starts at the path's start with the given sideways line (-1..1), no knock.
  void InitialiseForWave(const Vantor::VNTLinearSplineW* spline, float xOffset, engine::Transform* tr);
  // One fixed step of `step` seconds at `speed` path units per second.
  void UpdateMovement(float speed, float step);
  // Places the transform on the path; returns how far along it is, 0..1.
  float ApplyMovementToTransform(engine::Transform* tr);
  // A blast knock: `worldDir` the blast's direction, `force` its strength.
  void ApplyForce(const engine::Vector3& worldDir, float force, float massScale, const engine::Transform& tr);
  // Ability responses: a small hop back or forward lasting `duration` (knock units).
  // `randomX` is the sideways part, drawn by the caller from the level's mechanic numbers.
  void ApplyBounceBack(float duration, float randomX);
  void ApplyJumpForward(float duration, float randomX);

  const Vantor::VNTLinearSplineW* thePath = nullptr;
  engine::Vector2 travelTF{0.0f, 0.0f};
  float travelRatio = 0.0f;
  float naturalXOffset = 0.0f;
  engine::Vector2 forceVelocity{0.0f, 0.0f};
  float forceCountdown = 0.0f;
  bool isBounceBack = false;
  bool isJumpForward = false;
};

}  // namespace ug
