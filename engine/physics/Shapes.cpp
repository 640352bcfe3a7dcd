/*
 * Geometry of four world-space shapes: bounds, closest points, ray hits and overlap contacts. A
 * sphere or capsule is a point or segment core widened by a radius, while a box or cylinder is a
 * solid measured in its own frame through three stored axes. The overlap test builds on the
 * closest-point code: it finds near points of the two cores, compares their distance with the
 * summed radii, and turns to the nearest surface when the cores meet.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;
constexpr int kProjectionIterations = 32;

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Len2(const Vector3& v) { return Dot(v, v); }

// Dot products undo the rotation only while the axes are perpendicular unit vectors. Box
// coordinates run from -half to half, but a cylinder's y runs from 0 at its base to height.
Vector3 ToLocal(const WorldShape& s, const Vector3& p) {
  Vector3 d = p - s.a;
  return {Dot(d, s.axis[0]), Dot(d, s.axis[1]), Dot(d, s.axis[2])};
}
Vector3 ToLocalDir(const WorldShape& s, const Vector3& d) {
  return {Dot(d, s.axis[0]), Dot(d, s.axis[1]), Dot(d, s.axis[2])};
}
Vector3 FromLocal(const WorldShape& s, const Vector3& l) {
  return s.a + s.axis[0] * l.x + s.axis[1] * l.y + s.axis[2] * l.z;
}
Vector3 FromLocalDir(const WorldShape& s, const Vector3& l) {
  return s.axis[0] * l.x + s.axis[1] * l.y + s.axis[2] * l.z;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float l2 = Len2(ab);
  if (l2 <= kTiny * kTiny) return a;
  // The clamp keeps the result between the ends: with a at x 0, b at 4 and p at 6, t is 24 / 16 =
  // 1.5, cut to 1, which gives b.
  float t = std::clamp(Dot(p - a, ab) / l2, 0.0f, 1.0f);
  return a + ab * t;
}

bool IsRound(const WorldShape& s) { return s.type == ShapeType::Sphere || s.type == ShapeType::Capsule; }
float CoreRadius(const WorldShape& s) { return IsRound(s) ? s.radius : 0.0f; }

// Nearest point of the shape's core: the centre of a sphere, the segment of a capsule,
// the solid of a box or cylinder.
Vector3 CoreClosest(const WorldShape& s, const Vector3& p) {
  switch (s.type) {
    case ShapeType::Sphere: return s.a;
    case ShapeType::Capsule: return ClosestOnSegment(s.a, s.b, p);
    default: return ShapeClosestPoint(s, p);
  }
}

Vector3 CoreCentre(const WorldShape& s) {
  switch (s.type) {
    case ShapeType::Capsule: return (s.a + s.b) * 0.5f;
    case ShapeType::Cylinder: return s.a + s.axis[1] * (s.height * 0.5f);
    default: return s.a;
  }
}

// For a point inside the shape: the outward direction of the nearest surface and how
// far that surface is.
void InteriorPush(const WorldShape& s, const Vector3& p, Vector3& normal, float& depth) {
  switch (s.type) {
    case ShapeType::Sphere:
    case ShapeType::Capsule: {
      Vector3 c = s.type == ShapeType::Sphere ? s.a : ClosestOnSegment(s.a, s.b, p);
      Vector3 v = p - c;
      float d = std::sqrt(Len2(v));
      normal = d > kTiny ? v / d : Vector3(0, 1, 0);
      depth = s.radius - d;
      return;
    }
    case ShapeType::Box: {
      Vector3 l = ToLocal(s, p);
      depth = Mathf::Infinity;
      // Of the six faces the nearest wins. With half.x 1 and l.x 0.7, the +x face is 0.3 away and
      // the -x face 1.7.
      for (int i = 0; i < 3; ++i) {
        float pos = s.half[i] - l[i];
        float neg = s.half[i] + l[i];
        if (pos < depth) { depth = pos; normal = s.axis[i]; }
        if (neg < depth) { depth = neg; normal = -s.axis[i]; }
      }
      return;
    }
    case ShapeType::Cylinder: {
      Vector3 l = ToLocal(s, p);
      float rho = std::sqrt(l.x * l.x + l.z * l.z);
      depth = s.radius - rho;
      // On the centre line every radial direction is equally near, so axis[2] serves as one of
      // them.
      normal = rho > kTiny ? FromLocalDir(s, {l.x / rho, 0, l.z / rho}) : s.axis[2];
      if (s.height - l.y < depth) { depth = s.height - l.y; normal = s.axis[1]; }
      if (l.y < depth) { depth = l.y; normal = -s.axis[1]; }
      return;
    }
  }
}

void Consider(float t, const Vector3& n, const Vector2& uv, float& best, Vector3& bestN, Vector2& bestUv) {
  if (t >= 0 && t < best) {
    best = t;
    bestN = n;
    bestUv = uv;
  }
}

// Entry distance of a ray into a sphere from outside; -1 when it misses.
float RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
  Vector3 m = o - c;
  // d must be unit length, as the quadratic has no leading coefficient. From 5 in front of the
  // centre with radius 1, b is -5, cc 24, disc 1 and t 4.
  float b = Dot(m, d);
  float cc = Len2(m) - r * r;
  float disc = b * b - cc;
  if (disc < 0) return -1;
  // The nearer root is negative when the sphere lies behind, so callers test t again.
  float t = -b - std::sqrt(disc);
  return t;
}

}  // namespace


WorldShape WorldShape::Sphere(const Vector3& centre, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.a = centre;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

// The rotation must be of unit length for the stored axes to be so too, and half must not be
// negative, or the closest-point clamp gets crossed limits.
WorldShape WorldShape::Box(const Vector3& centre, const Vector3& half, const Quaternion& rotation) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.a = centre;
  s.half = half;
  s.axis[0] = rotation * Vector3(1, 0, 0);
  s.axis[1] = rotation * Vector3(0, 1, 0);
  s.axis[2] = rotation * Vector3(0, 0, 1);
  return s;
}

WorldShape WorldShape::Cylinder(const Vector3& base, float radius, float height, const Quaternion& rotation) {
  WorldShape s;
  s.type = ShapeType::Cylinder;
  s.a = base;
  s.radius = radius;
  s.height = height;
  s.axis[0] = rotation * Vector3(1, 0, 0);
  s.axis[1] = rotation * Vector3(0, 1, 0);
  s.axis[2] = rotation * Vector3(0, 0, 1);
  return s;
}

Bounds ShapeBounds(const WorldShape& s) {
  switch (s.type) {
    case ShapeType::Sphere: return Bounds(s.a, Vector3(2 * s.radius));
    case ShapeType::Capsule: {
      Vector3 r(s.radius);
      return Bounds::FromMinMax(glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r);
    }
    case ShapeType::Box: {
      Vector3 e(0);
      // Each half edge adds its absolute share: halves of 1 turned 45 degrees about y reach 0.707
      // + 0.707 = 1.414 along x.
      for (int i = 0; i < 3; ++i) e += glm::abs(s.axis[i]) * s.half[i];
      return Bounds(s.a, e * 2.0f);
    }
    case ShapeType::Cylinder: {
      Vector3 top = s.a + s.axis[1] * s.height;
      Vector3 up = s.axis[1];
      // A disc facing along up reaches radius * sqrt(1 - up.x * up.x) on x, so an upright cylinder
      // gets (radius, 0, radius). The max keeps rounding from putting a negative number under the
      // root.
      Vector3 e(s.radius * std::sqrt(std::max(0.0f, 1 - up.x * up.x)),
                s.radius * std::sqrt(std::max(0.0f, 1 - up.y * up.y)),
                s.radius * std::sqrt(std::max(0.0f, 1 - up.z * up.z)));
      return Bounds::FromMinMax(glm::min(s.a, top) - e, glm::max(s.a, top) + e);
    }
  }
  return {};
}

Vector3 ShapeClosestPoint(const WorldShape& s, const Vector3& p) {
  switch (s.type) {
    case ShapeType::Sphere:
    case ShapeType::Capsule: {
      Vector3 c = s.type == ShapeType::Sphere ? s.a : ClosestOnSegment(s.a, s.b, p);
      Vector3 v = p - c;
      float d2 = Len2(v);
      // Past this test d2 is above zero, so the division is defined.
      if (d2 <= s.radius * s.radius) return p;
      return c + v * (s.radius / std::sqrt(d2));
    }
    case ShapeType::Box: {
      Vector3 l = glm::clamp(ToLocal(s, p), -s.half, s.half);
      return FromLocal(s, l);
    }
    case ShapeType::Cylinder: {
      Vector3 l = ToLocal(s, p);
      // Height and distance from the axis can be limited separately. With radius 1 and height 2,
      // local (3, 5, 4) gets y 2 and k 1 / 5, giving (0.6, 2, 0.8).
      l.y = std::clamp(l.y, 0.0f, s.height);
      float rho2 = l.x * l.x + l.z * l.z;
      if (rho2 > s.radius * s.radius) {
        float k = s.radius / std::sqrt(rho2);
        l.x *= k;
        l.z *= k;
      }
      return FromLocal(s, l);
    }
  }
  return p;
}

Vector2 CylinderTextureCoord(const Vector3& local, float radius, float height) {
  (void)radius;
  // u is 0 at local +z and 0.25 at +x; -x gives -0.25, which wraps to 0.75.
  float u = std::atan2(local.x, local.z) / (2.0f * Mathf::PI);
  if (u < 0) u += 1.0f;
  // Adding 1 to a tiny negative u can round to exactly 1, which has to become 0 to keep u below 1.
  if (u >= 1.0f) u -= 1.0f;
  float v = height > 0 ? local.y / height : 0.0f;
  return {u, v};
}

// Each case rejects an origin inside or on the shape, then offers its surface hits to Consider,
// which keeps the nearest. The sphere test needs a ray direction of unit length.
bool ShapeRaycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vector3& normal,
                  Vector2& textureCoord) {
  const Vector3& o = ray.origin;
  const Vector3& d = ray.direction;
  float best = Mathf::Infinity;
  Vector3 bestN(0);
  Vector2 bestUv(0);
  switch (s.type) {
    case ShapeType::Sphere: {
      if (Len2(o - s.a) <= s.radius * s.radius) return false;
      float t = RaySphere(o, d, s.a, s.radius);
      if (t >= 0) Consider(t, (o + d * t - s.a) / s.radius, {0, 0}, best, bestN, bestUv);
      break;
    }
    case ShapeType::Capsule: {
      if (Len2(o - ClosestOnSegment(s.a, s.b, o)) <= s.radius * s.radius) return false;
      // The end spheres are tested whole: a hit on a part buried in the capsule lies beyond the
      // true entry, so it loses to it.
      for (const Vector3& c : {s.a, s.b}) {
        float t = RaySphere(o, d, c, s.radius);
        if (t >= 0) Consider(t, (o + d * t - c) / s.radius, {0, 0}, best, bestN, bestUv);
      }
      Vector3 ab = s.b - s.a;
      float len = std::sqrt(Len2(ab));
      if (len > kTiny) {
        Vector3 u = ab / len;
        Vector3 m = o - s.a;
        // Removing the part along the axis leaves a ray against a circle. The direction is then no
        // longer unit length, hence the A in this quadratic.
        Vector3 dp = d - u * Dot(d, u);
        Vector3 mp = m - u * Dot(m, u);
        float A = Len2(dp);
        if (A > kTiny * kTiny) {
          float B = Dot(mp, dp);
          float C = Len2(mp) - s.radius * s.radius;
          float disc = B * B - A * C;
          if (disc >= 0) {
            float t = (-B - std::sqrt(disc)) / A;
            // Side hits beyond the segment's ends are dropped, as the end spheres cover them.
            float along = Dot(m + d * t, u);
            if (t >= 0 && along >= 0 && along <= len) {
              Vector3 hp = o + d * t;
              Vector3 n = hp - (s.a + u * along);
              Consider(t, n / s.radius, {0, 0}, best, bestN, bestUv);
            }
          }
        }
      }
      break;
    }
    case ShapeType::Box: {
      Vector3 lo = ToLocal(s, o);
      Vector3 ld = ToLocalDir(s, d);
      if (std::abs(lo.x) <= s.half.x && std::abs(lo.y) <= s.half.y && std::abs(lo.z) <= s.half.z) return false;
      // The ray is inside the box from its last slab entry, tmin, to its first slab exit, tmax.
      float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
      int axis = -1;
      float sign = 1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < kTiny) {
          if (std::abs(lo[i]) > s.half[i]) return false;
          continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        // The entered face looks against the ray: going along +x it is the -x face, hence -1
        // unless the swap shows the opposite direction. From local x -3 with half 1, t1 is 2 and
        // t2 is 4.
        float sg = -1;
        if (t1 > t2) {
          std::swap(t1, t2);
          sg = 1;
        }
        if (t1 > tmin) {
          tmin = t1;
          axis = i;
          sign = sg;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      // The origin is known to be outside, so a negative entry means the box is behind it.
      if (axis < 0 || tmin < 0) return false;
      Consider(tmin, s.axis[axis] * sign, {0, 0}, best, bestN, bestUv);
      break;
    }
    case ShapeType::Cylinder: {
      Vector3 lo = ToLocal(s, o);
      Vector3 ld = ToLocalDir(s, d);
      float r2 = s.radius * s.radius;
      if (lo.x * lo.x + lo.z * lo.z <= r2 && lo.y >= 0 && lo.y <= s.height) return false;
      float A = ld.x * ld.x + ld.z * ld.z;
      if (A > kTiny * kTiny) {
        float B = lo.x * ld.x + lo.z * ld.z;
        float C = lo.x * lo.x + lo.z * lo.z - r2;
        float disc = B * B - A * C;
        if (disc >= 0) {
          float t = (-B - std::sqrt(disc)) / A;
          Vector3 hl = lo + ld * t;
          if (t >= 0 && hl.y >= 0 && hl.y <= s.height) {
            Vector3 n = FromLocalDir(s, Vector3(hl.x, 0, hl.z) / s.radius);
            Consider(t, n, CylinderTextureCoord(hl, s.radius, s.height), best, bestN, bestUv);
          }
        }
      }
      if (std::abs(ld.y) > kTiny) {
        // Both caps are offered; one the ray leaves by is farther than its entry and loses.
        for (int cap = 0; cap < 2; ++cap) {
          float y0 = cap == 0 ? 0.0f : s.height;
          float t = (y0 - lo.y) / ld.y;
          Vector3 hl = lo + ld * t;
          if (t >= 0 && hl.x * hl.x + hl.z * hl.z <= r2) {
            Vector2 uv(0.5f + 0.5f * hl.x / s.radius, 0.5f + 0.5f * hl.z / s.radius);
            Consider(t, cap == 0 ? -s.axis[1] : s.axis[1], uv, best, bestN, bestUv);
          }
        }
      }
      break;
    }
  }
  if (!(best <= maxDistance)) return false;
  distance = best;
  normal = bestN;
  textureCoord = bestUv;
  return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b, ShapeContact* contact) {
  float ra = CoreRadius(a), rb = CoreRadius(b);
  // Boxes and cylinders add no radius, so a sphere meets a box within the sphere's radius alone.
  float rs = ra + rb;
  Vector3 p, q;
  if (a.type == ShapeType::Sphere && b.type == ShapeType::Sphere) {
    p = a.a;
    q = b.a;
  } else {
    // Alternating projections between the two convex cores converge on a nearest pair.
    p = CoreCentre(a);
    for (int i = 0; i < kProjectionIterations; ++i) {
      q = CoreClosest(b, p);
      Vector3 next = CoreClosest(a, q);
      float moved = Len2(next - p);
      p = next;
      // moved is a squared length, so this stops at a step under 1e-6. A start inside both solids
      // stops on the first pass.
      if (moved < 1e-12f) break;
    }
    // p has moved since q was taken, so q is found again to match it.
    q = CoreClosest(b, p);
  }
  Vector3 diff = p - q;
  float d2 = Len2(diff);
  if (d2 > rs * rs) return false;
  if (!contact) return true;
  float d = std::sqrt(d2);
  if (d > kTiny) {
    // Spheres of radius 1 with a at x 1.5 and b at 0 give normal +x, depth 2 - 1.5 = 0.5 and a
    // point at x 1.
    contact->normal = diff / d;
    contact->depth = rs - d;
    contact->point = q + contact->normal * rb;
  } else if (!IsRound(b)) {
    // The cores meet, so p - q gives no direction and b's nearest surface supplies one. A sphere
    // of radius 0.5 centred 0.2 below a box's top gets depth 0.7.
    float depth;
    InteriorPush(b, p, contact->normal, depth);
    contact->depth = depth + rs;
    contact->point = p + contact->normal * depth;
  } else if (!IsRound(a)) {
    float depth;
    Vector3 n;
    InteriorPush(a, q, n, depth);
    // InteriorPush points out of a, but the contact normal runs from b towards a.
    contact->normal = -n;
    contact->depth = depth + rs;
    contact->point = q + contact->normal * rb;
  } else {
    // Two round cores touch, as with concentric spheres or crossing capsules. The line between
    // their centres gives the direction, or straight up when the centres coincide.
    Vector3 c = CoreCentre(a) - CoreCentre(b);
    float cl = std::sqrt(Len2(c));
    contact->normal = cl > kTiny ? c / cl : Vector3(0, 1, 0);
    contact->depth = rs;
    contact->point = q + contact->normal * rb;
  }
  return true;
}

// ------------------------------------------------------------------ Bounds and hits

}  // namespace engine
