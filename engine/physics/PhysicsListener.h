#pragma once
// Trigger and collision notifications. A component that wants them also derives from
// PhysicsListener; after each physics step the world calls these on the enabled
// listener components of both colliders' objects (and of the object holding the
// attached body, when that is another one), in a stable order.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Component;

// The empty stay handlers note that they ran: a listener whose stays are these empty
// ones is not told of stays again (nothing would happen). An override of a stay handler
// therefore never calls the base's.
class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) {
    (void)other;
    emptyStays_ |= TriggerStays;
  }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) {
    (void)collision;
    emptyStays_ |= CollisionStays;
  }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

  static constexpr uint8_t TriggerStays = 1, CollisionStays = 2;
  // The kinds of stay whose handler is the empty one (known once it has run).
  uint8_t emptyStays() const { return emptyStays_; }

 private:
  uint8_t emptyStays_ = 0;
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
  std::span<const Entry> For(const GameObject& go);
  // Whether every listener of `go` is known to do nothing on this kind of stay
  // (PhysicsListener::TriggerStays or CollisionStays); true when it has none.
  bool StaysEmpty(const GameObject& go, uint8_t kind);

 private:
  // The first few in place, so finding an object's listeners allocates nothing (in play,
  // pooled objects meet their first contacts); more than that in `more_`.
  static constexpr size_t InPlace = 4;
  std::array<Entry, InPlace> few_{};
  std::vector<Entry> more_;
  size_t count_ = 0;
  uint32_t version_ = 0;  // the object's componentsVersion when found; 0: never
  uint8_t emptyStays_ = 0;  // kinds of stay no listener in the list handles
};

}  // namespace engine
