/*
 * Evaluates one curve segment from four points and derives tangents, lengths and nearest points by
 * sampling it. SafeNormalize turns unusable vectors into zero, which LookRotation tests for to
 * pick its fallbacks.
 */
#include "game/splines/VNTSplineUtil.h"

#include <cmath>

namespace ug::Vantor {

using engine::Vector3;

// The slope is (c - a) / 2 at b and (d - b) / 2 at c, so adjoining segments meet without a kink.
// For evenly spaced values 0, 1, 2, 3, t = 0.5 gives 1.5.
Vector3 VNTSplineUtil::CatmullRom(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                  float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                 (-a + 3.0f * b - 3.0f * c + d) * t3);
}

// Takes the direction between two curve points delta apart; coinciding points give zero.
Vector3 VNTSplineUtil::CalculateTangentSlow(const Vector3& a, const Vector3& b, const Vector3& c,
                                            const Vector3& d, float t, float delta) {
  return SafeNormalize(CatmullRom(a, b, c, d, t + delta) - CatmullRom(a, b, c, d, t));
}

// Straight steps cut corners, so a bent curve measures slightly short; more steps come closer.
float VNTSplineUtil::CalculateLengthSlow(const Vector3& a, const Vector3& b, const Vector3& c,
                                         const Vector3& d, int resolution) {
  if (resolution <= 0) return 0.0f;
  float length = 0.0f;
  Vector3 prev = CatmullRom(a, b, c, d, 0.0f);
  for (int i = 1; i <= resolution; ++i) {
    const Vector3 p = CatmullRom(a, b, c, d, static_cast<float>(i) / static_cast<float>(resolution));
    length += glm::length(p - prev);
    prev = p;
  }
  return length;
}

float VNTSplineUtil::NearestPointSlow(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                      const Vector3& srcPoint, Vector3& pointOnSpline, int resolution) {
  // Point b is the sample at t = 0, so the loop starts at 1, and a resolution of 0 still gives a
  // valid answer.
  pointOnSpline = b;
  float best = glm::length(b - srcPoint);
  for (int i = 1; i <= resolution; ++i) {
    const Vector3 p = CatmullRom(a, b, c, d, static_cast<float>(i) / static_cast<float>(resolution));
    const float dist = glm::length(p - srcPoint);
    if (dist < best) {
      best = dist;
      pointOnSpline = p;
    }
  }
  return best;
}

Vector3 VNTSplineUtil::SafeNormalize(const Vector3& v) {
  const float len = glm::length(v);
  // The negated comparison also catches NaN, which a plain len <= 1e-12f would let through.
  if (!(len > 1e-12f) || !std::isfinite(len)) return Vector3(0.0f);
  return v / len;
}

engine::Quaternion VNTSplineUtil::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 z = SafeNormalize(forward);
  if (glm::dot(z, z) == 0.0f) return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  // With up = +y and forward = +z this gives +x, so the three axes form a right-handed set.
  Vector3 x = SafeNormalize(glm::cross(up, z));
  // A zero up vector ends here too.
  if (glm::dot(x, x) == 0.0f) {
    // Up parallel to forward: pick any perpendicular so the result stays a rotation.
    const Vector3 alt = std::fabs(z.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
    x = SafeNormalize(glm::cross(alt, z));
  }
  // z and x are perpendicular unit vectors, so y needs no normalising.
  const Vector3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace ug::Vantor
