#pragma once
// World-space collision shapes and the geometry on them: bounds, closest points,
// ray hits and overlap tests with a contact. Plain functions, no scene.
//
// Shapes: a sphere; a capsule (segment a-b swept by a radius); an oriented box; and a
// solid capped cylinder standing on its base point and rising along axis[1] (the trunk:
// texture coordinate u runs once round it, 0 at axis[2] growing towards axis[0], and v
// runs 0 at the base to 1 at the top, like the procedural cylinder mesh).
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

enum class ShapeType : uint8_t { Sphere, Capsule, Box, Cylinder };

struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  Vector3 a{0, 0, 0};  // sphere centre, capsule end, box centre, cylinder base centre
  Vector3 b{0, 0, 0};  // capsule other end
  float radius = 0;    // sphere, capsule, cylinder
  float height = 0;    // cylinder
  Vector3 half{0, 0, 0};  // box half size along the axes
  // Orthonormal frame of boxes and cylinders: right, up, forward.
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  static WorldShape Sphere(const Vector3& centre, float radius);
  static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);
  static WorldShape Box(const Vector3& centre, const Vector3& half, const Quaternion& rotation);
  static WorldShape Cylinder(const Vector3& base, float radius, float height, const Quaternion& rotation);
};

// Contact of shape A with shape B: `normal` points from B towards A (the way to push A
// out), `depth` is the penetration (0 when they just touch), `point` lies on B's surface.
struct ShapeContact {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float depth = 0;
};

Bounds ShapeBounds(const WorldShape& s);
// The point of the shape nearest to p (p itself when inside).
Vector3 ShapeClosestPoint(const WorldShape& s, const Vector3& p);
// First hit of the ray on the shape's surface within maxDistance. A ray that starts
// inside a shape does not hit it.
bool ShapeRaycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vector3& normal,
                  Vector2& textureCoord);
// True when the shapes touch or overlap; fills the contact when asked.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b, ShapeContact* contact = nullptr);
// Texture coordinate of a point given in a cylinder's frame (relative to its base).
Vector2 CylinderTextureCoord(const Vector3& local, float radius, float height);

}  // namespace engine
