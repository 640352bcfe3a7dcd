/*
 * Gathers forces for a physics body until the step uses them, and keeps the body registered with a
 * world while it is enabled, moving a shared generation count at each change.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
uint64_t g_nextBodyId = 1;
}

Rigidbody::Rigidbody() : id_(g_nextBodyId++) {
  ++generation_;
}

// The copy has its own id and starts with no world and no pending force.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      detectCollisions(other.detectCollisions),
      velocity(other.velocity),
      id_(g_nextBodyId++) {
  ++generation_;
}

Rigidbody::~Rigidbody() {
  ++generation_;
  if (world_) world_->Unregister(*this);
}

Vector3 Rigidbody::position() const {
  return transform().position();
}

void Rigidbody::MovePosition(const Vector3& p) {
  transform().SetPosition(p);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  // A mass of zero or less makes Force and Impulse add nothing; with mass 2, a Force of 10 adds an
  // acceleration of 5.
  float inv = mass > 0 ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      force_ += f * inv;
      break;
    case ForceMode::Acceleration:
      force_ += f;
      break;
    case ForceMode::Impulse:
      impulse_ += f * inv;
      break;
    case ForceMode::VelocityChange:
      impulse_ += f;
      break;
  }
}

void Rigidbody::OnEnable() {
  ++generation_;
  PhysicsWorld::Current().Register(*this);
}

void Rigidbody::OnDisable() {
  ++generation_;
  if (world_) world_->Unregister(*this);
}

}  // namespace engine
