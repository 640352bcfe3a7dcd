#pragma once
// Colliders: a shape on a GameObject, in the object's local frame. The object's layer
// (0..31) decides which queries and which other colliders see it. A trigger reports
// enter/stay/exit instead of touching. Enabled colliders on active objects take part.
//
// Each collider gets a creation id (copies get a fresh one); queries and notifications
// are ordered by it, so the same scene gives the same order on every run.
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  uint64_t id() const { return id_; }
  int layer() const;
  // The enabled body on this object or its nearest parent that has one.
  Rigidbody* attachedRigidbody() const;
  // World-space shape and its axis-aligned bounds, from the current transforms.
  virtual WorldShape worldShape() const = 0;
  Bounds bounds() const { return ShapeBounds(worldShape()); }
  Vector3 ClosestPoint(const Vector3& position) const { return ShapeClosestPoint(worldShape(), position); }
  // Ray against this collider alone.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // Registered with a physics world (enabled on an active object).
  bool inWorld() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  Collider(const Collider& other);

 private:
  friend class PhysicsWorld;
  uint64_t id_;
  PhysicsWorld* world_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  static constexpr const char* ClassName = "SphereCollider";
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  // Radius scaled by the largest axis of the object's scale.
  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("isTrigger", isTrigger);
  }
};

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* ClassName = "CapsuleCollider";
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;  // total, both end caps included
  int direction = 1;    // axis of the length: 0 X, 1 Y, 2 Z

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
    v("isTrigger", isTrigger);
  }
};

class BoxCollider : public Collider {
 public:
  static constexpr const char* ClassName = "BoxCollider";
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
    v("isTrigger", isTrigger);
  }
};

// A solid vertical cylinder standing on `center` and rising along the object's up
// axis: the trunk. Ray hits report the texture coordinate u round it (0 at the
// object's forward axis, growing towards its right axis, wrapping at 1) and v up it
// (0 at the base, 1 at the top), matching the procedural cylinder mesh.
class CylinderCollider : public Collider {
 public:
  static constexpr const char* ClassName = "CylinderCollider";
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 1.0f;

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("isTrigger", isTrigger);
  }
};

}  // namespace engine
