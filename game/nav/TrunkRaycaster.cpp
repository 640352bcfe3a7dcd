/*
 * Turns a ray into the texture coordinate where it meets the trunk, either by solving for an
 * upright cylinder or by asking the physics world, and leaves uvOut untouched on a miss.
 */
#include "game/nav/TrunkRaycaster.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace ug {

bool CylinderTrunkRaycaster::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                     float maxDistance, int layerMask, engine::Vector2& uvOut) const {
  if ((layerMask & TrunkColliderLayerMask) == 0 || radius_ <= 0.0f || height_ <= 0.0f) return false;
  const float len = glm::length(direction);
  if (!(len > 0.0f)) return false;
  // Unit length makes t a distance, so it compares directly with maxDistance.
  const engine::Vector3 d = direction / len;
  // Solve |(o + t d).xz| = r for the nearest t >= 0.
  const float a = d.x * d.x + d.z * d.z;
  if (a <= 1e-12f) return false;  // parallel to the axis: never meets the side
  const float b = 2.0f * (origin.x * d.x + origin.z * d.z);
  const float c = origin.x * origin.x + origin.z * origin.z - radius_ * radius_;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return false;
  const float sq = std::sqrt(disc);
  // Since a is positive, the nearer crossing comes first: radius 1, origin (0,4,5) and direction
  // (0,0,-1) give 4, then 6.
  const float roots[2] = {(-b - sq) / (2.0f * a), (-b + sq) / (2.0f * a)};
  for (float t : roots) {
    if (t < 0.0f || t > maxDistance) continue;
    const engine::Vector3 p = origin + d * t;
    // A ray entering over the rim can still hit the far wall from inside.
    if (p.y < baseY_ || p.y > baseY_ + height_) continue;
    float u = std::atan2(p.x, p.z) / (2.0f * 3.14159265358979f);
    // atan2 is negative on the -x side: straight toward -x, -0.25 becomes 0.75.
    if (u < 0.0f) u += 1.0f;
    uvOut = engine::Vector2(u, (p.y - baseY_) / height_);
    return true;
  }
  return false;
}

bool PhysicsTrunkRaycaster::Raycast(const engine::Vector3& origin, const engine::Vector3& direction,
                                    float maxDistance, int layerMask, engine::Vector2& uvOut) const {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(engine::Ray(origin, direction), hit, maxDistance,
                                static_cast<uint32_t>(layerMask)))
    return false;
  uvOut = hit.textureCoord;
  return true;
}

}  // namespace ug
