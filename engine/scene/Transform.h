#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y.
// World position, rotation and scale are computed from the parent chain when first asked
// and kept until this transform or one above it changes (the same values, to the bit,
// as computing them afresh).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // ---- local ----
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  // ---- world ----
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  // Product of the scales up the chain (exact without rotated, non-uniform parents).
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;
  // Turns the object so its forward axis points along `direction` (up kept near +Y).
  void SetForward(const Vector3& direction);
  void SetUp(const Vector3& direction);

  // Moves whenever the world placement may have changed since it was last read (this
  // transform's or a parent's local values, or a parent): a cache of anything computed
  // from the world placement keeps this with it.
  uint32_t placementStamp() const {
    MarkCached(Cached{0});
    return changes_;
  }

  // Moves whenever any transform gets a new parent (or loses one).
  static uint64_t HierarchyGeneration() { return hierarchyGeneration_; }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Directions turn with rotation only; vectors also scale.
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
  // Forward towards the target, up as close to worldUp as possible.
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world position, rotation and scale; otherwise the
  // local values stay and the object moves with its new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Child by name; "a/b/c" walks down the path. Inactive children are found too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Rotation taking +Z to `forward` and +Y as close to `up` as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
  static Quaternion FromEuler(const Vector3& degrees);
  static Vector3 ToEuler(const Quaternion& q);

 private:
  friend class GameObject;
  friend class World;
  // Bits of the world values kept in the cache below.
  enum Cached : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
  // The local values or the parent changed: the world values kept here and below go.
  void Changed() {
    if (subtreeCached_) {
      ForgetCachedTree();
    }
  }
  void ForgetCachedTree();
  // Its parent was set or cleared.
  void ParentChanged() {
    ++hierarchyGeneration_;
    Changed();
  }
  static inline uint64_t hierarchyGeneration_ = 1;
  void MarkCached(Cached bit) const;
  // Local rotation exactly the identity and local scale exactly one.
  bool Plain() const;
  // A point from this transform's space into its parent's, the full way.
  [[gnu::noinline]] Vector3 LocalToParent(const Vector3& p) const;

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable uint8_t cached_ = 0;  // Cached bits of the values above that are valid
  uint32_t changes_ = 0;        // placementStamp
  // Whether this transform or one below it may have valid cached values (always true on
  // the way up from one that has).
  mutable bool subtreeCached_ = false;
};

}  // namespace engine
