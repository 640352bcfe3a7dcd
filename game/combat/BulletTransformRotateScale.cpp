/*
 * Captures the object's starting scale once, then each frame rescales from that stored value and
 * turns the object by elapsed time.
 */
#include "game/combat/BulletTransformRotateScale.h"

#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"

namespace ug {

void BulletTransformRotateScale::Start() {
  initialScale_ = transform().localScale();
}

void BulletTransformRotateScale::Update() {
  // PingPong runs between 0 and 0.1, so the factor swings between 2.5 and 2.6.
  const float pulse = engine::Mathf::PingPong(static_cast<float>(engine::Time::time()), 0.1f) + 2.5f;
  transform().SetLocalScale(initialScale_ * Scaler * pulse);
  transform().Rotate(Rotator * engine::Time::deltaTime());
}

}  // namespace ug
