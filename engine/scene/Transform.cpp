/*
 * Computes an object's placement and keeps its place among siblings. The local position, rotation
 * and scale are what is stored; world values are worked out through the parent chain on reading,
 * and world setters convert their argument into the parent's space and store a local value. The
 * setters end in Changed(), which drops cached world values here and below, while the getters note
 * what they cached with MarkCached. A new setter must call Changed() too, or old world values
 * would still be returned.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

// An axis scaled to zero has lost its coordinate, so it gives 0 instead of infinity or NaN: (4, 6,
// 2) by (2, 0, 1) is (2, 0, 2).
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  return Vector3(s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f);
}

// Exact checks on the bits: the shortcuts below must give what the full products give.
// (memcpy: the browser build's C++ library has no std::bit_cast.)
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
constexpr uint32_t OneBits = 0x3f800000u;
// Neither zero (of either sign) nor infinite nor NaN.
bool NonZeroFinite(float f) {
  // One comparison covers all cases once the sign is masked off. Zero minus one wraps to the
  // largest unsigned value, infinity lands exactly on the limit and NaNs lie above it, so all
  // three fail; the largest finite float ends one below the limit and passes.
  return (Bits(f) & 0x7fffffffu) - 1u < 0x7f7fffffu;
}
// Turning a vector whose components are all non-zero and finite by the identity
// rotation adds only zeros to each of them, so skipping the turn gives the same bits; a
// zero component could come out with the other sign, so it takes the full way.
bool NonZeroFinite(const Vector3& v) {
  return NonZeroFinite(v.x) && NonZeroFinite(v.y) && NonZeroFinite(v.z);
}
bool NonZeroFinite(const Quaternion& q) {
  return NonZeroFinite(q.w) && NonZeroFinite(q.x) && NonZeroFinite(q.y) && NonZeroFinite(q.z);
}
// Exactly the identity rotation, with positive zeros.
bool Unturned(const Quaternion& q) {
  return Bits(q.w) == OneBits && (Bits(q.x) | Bits(q.y) | Bits(q.z)) == 0;
}

// The result lies from 0 up to but not including 360. fmod keeps the sign, so -90 becomes 270. The
// last test catches tiny negatives: -0.000001 + 360 rounds to 360 in a float and must become 0.
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) {
    a += 360.0f;
  }
  if (a >= 360.0f) {
    a -= 360.0f;
  }
  return a;
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 f = glm::normalize(from);
  const Vector3 t = glm::normalize(to);
  const float d = glm::dot(f, t);
  if (d >= 1.0f - 1e-6f) {
    return Quaternion(1, 0, 0, 0);
  }
  // For nearly opposite vectors both 1 + d and the cross product vanish, leaving no axis. Any
  // perpendicular one serves for the half turn; if f lies along X, the cross with X is zero and Y
  // is used.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = glm::cross(Vector3(1, 0, 0), f);
    if (glm::dot(axis, axis) < 1e-6f) {
      axis = glm::cross(Vector3(0, 1, 0), f);
    }
    return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
  }
  const Vector3 c = glm::cross(f, t);
  // Normalizing (1 + d, cross) halves the angle without trigonometry. At 90 degrees d is 0 and the
  // cross has length 1, giving about 0.707 for both parts, which is the quaternion of a 90 degree
  // turn.
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

Quaternion Transform::LookRotation(const Vector3& forward, const Vector3& up) {
  const float len2 = glm::dot(forward, forward);
  if (len2 < 1e-12f) {
    return Quaternion(1, 0, 0, 0);
  }
  const Vector3 f = forward / std::sqrt(len2);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up parallel to forward: take any perpendicular right.
    r = glm::cross(std::abs(f.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  // The columns must be perpendicular unit vectors in right, up, forward order for quat_cast to
  // give a rotation. That is why u is recomputed from f and r instead of using the given up.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Transform::FromEuler(const Vector3& d) {
  const Quaternion qx = glm::angleAxis(d.x * Deg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(d.y * Deg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(d.z * Deg2Rad, Vector3(0, 0, 1));
  // ToEuler takes its matrix elements from this very order, so the two have to change together.
  return qy * qx * qz;
}

Vector3 Transform::ToEuler(const Quaternion& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm stores columns first; this lets the formulas below be read as row, column.
  auto R = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the element slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // With x at plus or minus 90 degrees, y and z turn about the same line and can't be told
    // apart. z is set to 0 and y takes the whole turn: (90, 30, 10) comes back as about (90, 20,
    // 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return Vector3(WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg));
}

// Children are reached through Changed(), so branches with nothing cached are skipped. The flag is
// down afterwards, and further changes before the next read cost one test each.
void Transform::ForgetCachedTree() {
  cached_ = 0;
  ++changes_;
  subtreeCached_ = false;
  for (Transform* c : children_) {
    c->Changed();
  }
}

void Transform::MarkCached(Cached bit) const {
  cached_ |= bit;
  // The climb may stop at the first flagged ancestor because everything above a flagged transform
  // is flagged too. Without the flags on the way up, a change to a distant parent would never
  // reach this one. placementStamp passes no bit and just raises the flags, so that the next
  // change moves the stamp.
  for (const Transform* t = this; t && !t->subtreeCached_; t = t->parent_) {
    t->subtreeCached_ = true;
  }
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Changed();
}
Vector3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  localRotation_ = FromEuler(degrees);
  Changed();
}

Vector3 Transform::position() const {
  if (!(cached_ & kPosition)) {
    // The point goes through the parents' local values, not their cached positions. The parents
    // are still flagged by MarkCached, so moving one of them clears this value.
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    MarkCached(kPosition);
  }
  return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

Quaternion Transform::rotation() const {
  if (!(cached_ & kRotation)) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    MarkCached(kRotation);
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // Under an unturned parent the product with its inverse would add only zeros.
  const bool turn = parent_ && !(Unturned(parent_->rotation()) && NonZeroFinite(q));
  // Normalizing on each store keeps rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(turn ? glm::inverse(parent_->rotation()) * q : q);
  Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // The two steps don't affect each other, as both convert through the parent alone. The first
  // lowers the cache flag, so the second does not walk the subtree again.
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
  SetRotation(FromEuler(degrees));
}

Vector3 Transform::lossyScale() const {
  if (!(cached_ & kScale)) {
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    MarkCached(kScale);
  }
  return worldScale_;
}

Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}

void Transform::SetForward(const Vector3& direction) {
  SetRotation(LookRotation(direction, Vector3(0, 1, 0)));
}
void Transform::SetUp(const Vector3& direction) {
  SetRotation(FromToRotation(Vector3(0, 1, 0), direction));
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::mat4_cast(localRotation_);
  // Scaling the columns of the rotation applies scale before rotation, in agreement with
  // LocalToParent. The matrix is not cached: each call multiplies up the whole chain.
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vector4(localPosition_, 1.0f);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

bool Transform::Plain() const {
  // XOR with the bits of 1.0 is zero for exactly 1.0 alone. Position is not tested, since callers
  // still add or subtract it.
  return Unturned(localRotation_) &&
         ((Bits(localScale_.x) ^ OneBits) | (Bits(localScale_.y) ^ OneBits) | (Bits(localScale_.z) ^ OneBits)) == 0;
}

Vector3 Transform::LocalToParent(const Vector3& p) const {
  // Scale, then turn, then move. With scale 2, 90 degrees about Y and position (5, 0, 0), the
  // point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and finally (7, 0, 0).
  return localPosition_ + localRotation_ * (localScale_ * p);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  // Parents of moving things are mostly unturned and unscaled (a pool, a level root).
  const Vector3 inParent = Plain() && NonZeroFinite(p) ? localPosition_ + p : LocalToParent(p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // The recursion undoes the topmost parent first and works down to this transform. Each level
  // then reverses LocalToParent: position off, turn back, divide by scale.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Vector3 moved = inParent - localPosition_;
  // Parents of moving things are mostly unturned and unscaled (a pool, a level root):
  // the inverse turn and the division by one are skipped.
  if (Plain() && NonZeroFinite(moved)) {
    return moved;
  }
  return SafeDivide(glm::inverse(localRotation_) * moved, localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
  return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  const Vector3 inParent = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // A Self delta is turned but not scaled, so the distance moved is in world units even under a
  // scaled parent.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
  const float len2 = glm::dot(axis, axis);
  if (len2 < 1e-12f) {
    return;
  }
  const Quaternion q = glm::angleAxis(angleDegrees * Deg2Rad, axis / std::sqrt(len2));
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes, so the parent's rotation isn't
    // needed. The world case multiplies on the left and has to go through SetRotation.
    localRotation_ = glm::normalize(localRotation_ * q);
    Changed();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion q = FromEuler(eulerDegrees);
  if (relativeTo == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    Changed();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
  const float len2 = glm::dot(axis, axis);
  if (len2 < 1e-12f) {
    return;
  }
  const Quaternion q = glm::angleAxis(angleDegrees * Deg2Rad, axis / std::sqrt(len2));
  // The offset from the point is turned, then the object by the same amount. With point (1, 0, 0),
  // position (3, 0, 0) and 90 degrees about Y, the offset (2, 0, 0) becomes (0, 0, -2) and the
  // object lands at (1, 0, -2).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 d = worldPosition - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  // LookRotation would return the identity and turn the object.
  if (glm::dot(d, d) < 1e-12f) {
    return;
  }
  SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Left to the world because a parentless object is listed among its scene's roots, which a
  // transform cannot edit.
  gameObject_->world().Reparent(*gameObject_, parent, worldPositionStays);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) {
    t = t->parent_;
  }
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    LogError("Transform child out of bounds");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Empty parts are skipped, so "a//b" equals "a/b", and a path with no names in it gives null
// rather than this transform. The first child with a matching name is followed, without going back
// to try a later one of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) {
      continue;
    }
    const Transform* next = nullptr;
    for (const Transform* c : at->children_) {
      if (c->gameObject_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) {
      return nullptr;
    }
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) {
      return true;
    }
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (Scene* s = gameObject_->scene()) {
    const auto& roots = s->GetRootObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject_);
    // A root that isn't in its scene's list reports 0, as does an object without a scene.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
      return;
    }
    list.erase(it);
    // Clamped after the removal, so the index is the final place: moving A to 1 in A, B, C gives
    // B, A, C. Negative values mean first and large ones last. Order does not affect placement, so
    // cached values stay valid.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    return;
  }
  gameObject_->world().SetRootSiblingIndex(*gameObject_, index);
}

void Transform::SetAsLastSibling() {
  // Larger than any real child count; under a parent the clamp brings it down to the end of the
  // list.
  SetSiblingIndex(1 << 30);
}

}  // namespace engine
