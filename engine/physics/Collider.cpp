/*
 * Turns a collider's local parameters and its transform into a world-space shape, and finds the
 * body it belongs to. Enabling a collider registers it with the current PhysicsWorld; from then on
 * setters pass through ShapeChanged so the world recomputes its cached copy, until disabling or
 * destruction takes it out. The attached body is cached during that registered time, guarded by
 * counters that move when bodies or parents change.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
uint64_t g_nextColliderId = 1;

// Which objects are above this one (and it), as a number.
uint64_t ParentChainHash(GameObject& object) {
  uint64_t chain = 1469598103934665603ull;
  for (GameObject* go = &object; go; go = go->parent()) {
    chain = (chain ^ reinterpret_cast<uintptr_t>(go)) * 1099511628211ull;
  }
  return chain;
}

float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}
}  // namespace

GameObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}
GameObject* Collision::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

Collider::Collider() : id_(g_nextColliderId++) {}
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), id_(g_nextColliderId++) {}

Collider::~Collider() {
  // Deleted without being disabled first (a world torn down): its neighbours may be
  // half gone too, so nobody is told.
  if (world_) world_->Unregister(*this, false);
}

int Collider::layer() const {
  return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The parents are active while the collider is registered, so any change of their
  // bodies' enabled states goes through OnEnable / OnDisable and moves the generation;
  // the chain of parents is checked again only once some transform got a new parent.
  const uint64_t hierarchy = Transform::HierarchyGeneration();
  const uint64_t generation = Rigidbody::Generation();
  // A null bodyCache_ is a valid answer too, meaning no body was found, so the enabled test
  // applies just to a non-null one.
  if (world_ && bodyCacheGeneration_ == generation && (!bodyCache_ || bodyCache_->enabled())) {
    if (bodyCacheHierarchy_ == hierarchy) {
      return bodyCache_;
    }
    const uint64_t chain = ParentChainHash(gameObject());
    if (bodyCacheChain_ == chain) {
      // A new parent elsewhere in the scene moved the counter but this chain is the same; storing
      // the new value spares the next call the walk.
      bodyCacheHierarchy_ = hierarchy;
      return bodyCache_;
    }
  }
  Rigidbody* found = nullptr;
  for (GameObject* go = &gameObject(); go && !found; go = go->parent()) {
    for (const auto& c : go->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      // A disabled body doesn't end the search: a later component or a parent may still supply an
      // enabled one.
      if (rb && rb->enabled()) {
        found = rb;
        break;
      }
    }
  }
  if (world_) {
    const uint64_t chain = ParentChainHash(gameObject());
    bodyCache_ = found;
    bodyCacheGeneration_ = generation;
    bodyCacheChain_ = chain;
    bodyCacheHierarchy_ = hierarchy;
  }
  return found;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float distance;
  Vector3 normal;
  Vector2 uv;
  // On a miss `hit` is left as the caller passed it.
  if (!ShapeRaycast(worldShape(), ray, maxDistance, distance, normal, uv)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attachedRigidbody();
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  hit.textureCoord = uv;
  return true;
}

void Collider::ShapeChanged() {
  if (world_) world_->Resync(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Current().Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  // A sphere can't be stretched, so scale (1, -3, 2) gives k = 3, and radius 0.5 becomes 1.5.
  float k = std::max(MaxAbs(s.x, s.y), std::abs(s.z));
  return WorldShape::Sphere(t.TransformPoint(center_), radius_ * k);
}

WorldShape CapsuleCollider::worldShape() const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  int axis = std::clamp(direction_, 0, 2);
  float along = std::abs(s[axis]);
  float across = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = radius_ * across;
  // Half the distance between the cap centres. Height 2 and radius 0.5 at scale 1 give 0.5, so the
  // tips lie 1 from the centre. A capsule shorter than its caps clamps to 0, a sphere.
  float half = std::max(height_ * along * 0.5f - r, 0.0f);
  Vector3 local(0);
  local[axis] = 1;
  Vector3 dir = t.rotation() * local;
  Vector3 c = t.TransformPoint(center_);
  return WorldShape::Capsule(c - dir * half, c + dir * half, r);
}

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  // Half extents; the absolute value keeps them positive under a mirrored scale.
  return WorldShape::Box(t.TransformPoint(center_), glm::abs(size_ * t.lossyScale()) * 0.5f, t.rotation());
}

WorldShape CylinderCollider::worldShape() const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  return WorldShape::Cylinder(t.TransformPoint(center_), radius_ * MaxAbs(s.x, s.z), height_ * std::abs(s.y),
                              t.rotation());
}

}  // namespace engine
