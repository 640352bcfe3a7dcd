/*
 * Box arithmetic and ray casting on boxes kept as centre and half size. Operations that need
 * corners read them through min() and max(), and those that reshape the box by its corners write
 * back through SetMinMax. Comparisons include the faces.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;
float Len2(const Vector3& v) { return glm::dot(v, v); }
}

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
  // Extents first, since the centre is built from them: corners 2 and 6 give extents 2, centre 4.
  extents = (mx - mn) * 0.5f;
  center = mn + extents;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 amin = min(), amax = max(), bmin = o.min(), bmax = o.max();
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// A default box is the point at the origin, not an empty box, so growing one keeps the origin
// inside.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
void Bounds::Encapsulate(const Bounds& o) { SetMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
void Bounds::Expand(float amount) { extents += Vector3(amount * 0.5f); }
Vector3 Bounds::ClosestPoint(const Vector3& p) const { return glm::clamp(p, min(), max()); }
float Bounds::SqrDistance(const Vector3& p) const { return Len2(p - ClosestPoint(p)); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  Vector3 mn = min(), mx = max();
  // Each axis cuts this interval to the stretch between its two planes; an empty interval is a
  // miss. Starting at 0 rejects boxes behind the origin.
  float tmin = 0, tmax = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    // Nearly parallel to these planes, so dividing is avoided: the origin must already lie between
    // them.
    if (std::abs(ray.direction[i]) < kTiny) {
      if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
      continue;
    }
    float t1 = (mn[i] - ray.origin[i]) / ray.direction[i];
    float t2 = (mx[i] - ray.origin[i]) / ray.direction[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  distance = tmin;
  return true;
}

}  // namespace engine
