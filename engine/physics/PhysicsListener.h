#pragma once
// Trigger and collision notifications. A component that wants them also derives from
// PhysicsListener; after each physics step the world calls these on the enabled
// listener components of both colliders' objects (and of the object holding the
// attached body, when that is another one), in a stable order.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Component;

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

// The listener components of one object, in component order: found once and again only
// when the object's components change, so contacts are delivered without looking at
// every component's type. Colliders and bodies each keep one for their own object.
class ListenerList {
 public:
  struct Entry {
    Component* component;
    PhysicsListener* listener;
  };
  // The list for `go`, looked at again when its components changed since.
  const std::vector<Entry>& For(const GameObject& go);

 private:
  std::vector<Entry> entries_;
  uint32_t version_ = 0;  // the object's componentsVersion when found; 0: never
};

}  // namespace engine
