#pragma once
// Trigger and collision notifications. A component that wants them also derives from
// PhysicsListener; after each physics step the world calls these on the enabled
// listener components of both colliders' objects (and of the object holding the
// attached body, when that is another one), in a stable order.
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace engine
