#pragma once
// A body that the physics step moves. Dynamic bodies (isKinematic false) integrate
// velocity (with gravity when useGravity) and are pushed out of the solid colliders
// they touch; kinematic bodies are moved only by their owner. Colliders on the body's
// object and its children belong to it. detectCollisions false keeps its colliders out
// of contacts and triggers (queries still see them).
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode : uint8_t { Force, Impulse, Acceleration, VelocityChange };

class Rigidbody : public Component {
 public:
  static constexpr const char* ClassName = "Rigidbody";
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;  // velocity falls by 1 / (1 + drag * dt) each step
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;
  Vector3 velocity{0, 0, 0};

  uint64_t id() const { return id_; }
  Vector3 position() const;
  // Places the body now (kinematic bodies are normally moved this way).
  void MovePosition(const Vector3& position);
  // Applied at the next step; ignored by kinematic bodies.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  const Vector3& pendingForce() const { return force_; }

  void OnEnable() override;
  void OnDisable() override;

  // Moves whenever a body is made, enabled, disabled or deleted (colliders keep the
  // body they belong to until it moves).
  static uint64_t Generation() { return generation_; }

  template <class V>
  void Fields(V& v) {
    v("mass", mass);
    v("drag", drag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("detectCollisions", detectCollisions);
  }

 private:
  friend class PhysicsWorld;
  uint64_t id_;
  PhysicsWorld* world_ = nullptr;
  Vector3 force_{0, 0, 0};     // acceleration to apply next step
  Vector3 impulse_{0, 0, 0};   // velocity change to apply next step
  ListenerList listeners_;     // of this body's object
  static inline uint64_t generation_ = 1;
};

}  // namespace engine
