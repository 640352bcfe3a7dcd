#pragma once
// Colliders: a shape on a GameObject, in the object's local frame. The object's layer
// (0..31) decides which queries and which other colliders see it. A trigger reports
// enter/stay/exit instead of touching. Enabled colliders on active objects take part.
//
// Each collider gets a creation id (copies get a fresh one); queries and notifications
// are ordered by it, so the same scene gives the same order on every run.
//
// Shape parameters are set through setters so queries see a new radius or size at once;
// a moved transform is seen from the next physics step (see PhysicsWorld).
#include <cstdint>

#include "engine/physics/PhysicsListener.h"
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
  // Tells the world the shape parameters changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  uint64_t id_;
  PhysicsWorld* world_ = nullptr;
  // attachedRigidbody of a registered collider, kept while no body anywhere has been
  // made, enabled, disabled or deleted and nothing above it changed.
  mutable Rigidbody* bodyCache_ = nullptr;
  mutable uint64_t bodyCacheGeneration_ = 0;
  mutable uint64_t bodyCacheChain_ = 0;      // hash of the chain of parents
  mutable uint64_t bodyCacheHierarchy_ = 0;  // Transform::HierarchyGeneration when it was checked
  ListenerList listeners_;  // of this collider's object
  // Kinds of stay (PhysicsListener bits) that reach only empty handlers on this side,
  // known while no component anywhere came or went, no body changed and nothing got a
  // new parent (the stamp of those three when it was found).
  uint8_t emptyStays_ = 0;
  uint64_t emptyStaysStamp_[3] = {};
};

class SphereCollider : public Collider {
 public:
  static constexpr const char* ClassName = "SphereCollider";
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }

  // Radius scaled by the largest axis of the object's scale.
  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("isTrigger", isTrigger);
  }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* ClassName = "CapsuleCollider";
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }
  // Total length, both end caps included.
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; ShapeChanged(); }
  // Axis of the length: 0 X, 1 Y, 2 Z.
  int direction() const { return direction_; }
  void SetDirection(int axis) { direction_ = axis; ShapeChanged(); }

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
    v("isTrigger", isTrigger);
  }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

class BoxCollider : public Collider {
 public:
  static constexpr const char* ClassName = "BoxCollider";
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s) { size_ = s; ShapeChanged(); }

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("size", size_);
    v("isTrigger", isTrigger);
  }

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

// A solid vertical cylinder standing on `center` and rising along the object's up
// axis: the trunk. Ray hits report the texture coordinate u round it (0 at the
// object's forward axis, growing towards its right axis, wrapping at 1) and v up it
// (0 at the base, 1 at the top), matching the procedural cylinder mesh.
class CylinderCollider : public Collider {
 public:
  static constexpr const char* ClassName = "CylinderCollider";
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; ShapeChanged(); }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; ShapeChanged(); }

  WorldShape worldShape() const override;
  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("isTrigger", isTrigger);
  }

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 1.0f;
};

}  // namespace engine
