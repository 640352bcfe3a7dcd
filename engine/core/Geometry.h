#pragma once
// Rays and axis-aligned bounds, shared by physics queries, cameras and meshes.
#include "engine/core/Maths.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // normalised by the constructor
  Ray() = default;
  Ray(const Vector3& o, const Vector3& d);
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box given by centre and half size. Touching boxes intersect.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void SetMinMax(const Vector3& min, const Vector3& max);

  bool Intersects(const Bounds& other) const;
  bool Contains(const Vector3& point) const;
  // Grows the box to hold the point / the other box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  // Grows every side by amount / 2 (the size by amount).
  void Expand(float amount);
  Vector3 ClosestPoint(const Vector3& point) const;
  float SqrDistance(const Vector3& point) const;
  // Entry distance along the ray, false when the ray misses (0 when it starts inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
};

}  // namespace engine
