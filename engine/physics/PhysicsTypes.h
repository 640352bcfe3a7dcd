#pragma once
// Small value types shared by colliders, bodies and queries: rays, axis-aligned
// bounds, ray hits, contacts and layer masks.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/core/Maths.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// Layers are 0..31; a mask has bit (1 << layer) set for every layer it accepts.
namespace LayerMask {
inline constexpr uint32_t Everything = 0xFFFFFFFFu;
inline constexpr uint32_t Nothing = 0u;
inline constexpr uint32_t Of(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }
inline constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
}  // namespace LayerMask

// Whether a query reports trigger colliders: as the world's queriesHitTriggers
// setting says, always, or never.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Collide, Ignore };

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  // Surface coordinate at the hit: for a cylinder, u around it (0 at its forward axis,
  // growing towards its right axis) and v up its height (0 at the base, 1 at the top);
  // (0, 0) for other shapes.
  Vector2 textureCoord{0, 0};
  GameObject* gameObject() const;
};

// What a collision listener is told about the other side of a contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vector3 point{0, 0, 0};          // a point of the contact (zero on exit)
  Vector3 normal{0, 0, 0};         // points from the other collider towards this one
  float separation = 0;            // negative penetration depth
  Vector3 relativeVelocity{0, 0, 0};  // the other body's velocity minus this one's
  GameObject* gameObject() const;
};

}  // namespace engine
