/*
 * Eases a lantern toward its offset from a followed node and tilts it toward the up axis of that
 * node's parent, while a second component spins its object at a steady rate.
 */
#include "game/avatar/PlayerAvatarLantern.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"

namespace ug {

void PlayerAvatarLantern::Update() {
  Follow(engine::Time::deltaTime(), static_cast<float>(engine::Time::realtimeSinceStartup()));
}

void PlayerAvatarLantern::Follow(float dt, float realTime) {
  if (!followTranform || !(dt > 0.0f)) {
    return;
  }
  engine::Vector3 offset = circularDistance;
  if (ExpIsPulse) {
    // PingPong swings between 0 and ExpPulseDistance, so at the default 0.6 the circle grows from
    // 1 to 1.6 times its size and back; height is unaffected.
    const float pulse = 1.0f + engine::Mathf::PingPong(realTime, ExpPulseDistance);
    offset.x *= pulse;
    offset.z *= pulse;
  }
  const engine::Vector3 target = followTranform->position() + followTranform->rotation() * offset;
  engine::Transform& t = transform();
  t.SetPosition(engine::Vec3::Lerp(t.position(), target, dt * 1.2f));
  // Her up direction is that of the node's parent (the avatar's body).
  const engine::Transform* upSource = followTranform->parent() ? followTranform->parent() : followTranform;
  const engine::Vector3 up = engine::Vec3::Normalized(engine::Vec3::Lerp(t.up(), upSource->up(), dt * 1.5f));
  // Opposed up directions can blend to zero, which gives no direction to set, so the old tilt
  // stays.
  if (engine::Vec3::SqrMagnitude(up) > 0.0f) {
    t.SetUp(up);
  }
}

void PlayerAvatarLanternTgt::Update() {
  const float dt = engine::Time::deltaTime();
  if (!(dt > 0.0f)) {
    return;
  }
  transform().Rotate(engine::Vec3::Up, RotateSpeed * dt);
}

}  // namespace ug
