#pragma once
// Curve maths of the authoring step: uniform Catmull-Rom evaluation, sampled
// tangents, lengths and nearest points, and the facing rotation helper.
#include "engine/core/Maths.h"

namespace ug::Vantor {

class VNTSplineUtil {
 public:
  // Uniform Catmull-Rom from b (t = 0) to c (t = 1).
  static engine::Vector3 CatmullRom(const engine::Vector3& a, const engine::Vector3& b,
                                    const engine::Vector3& c, const engine::Vector3& d, float t);
  static engine::Vector3 CalculateTangentSlow(const engine::Vector3& a, const engine::Vector3& b,
                                              const engine::Vector3& c, const engine::Vector3& d, float t,
                                              float delta);
  // Length of the polyline through the curve sampled at 0, 1/resolution, ..., 1.
  static float CalculateLengthSlow(const engine::Vector3& a, const engine::Vector3& b,
                                   const engine::Vector3& c, const engine::Vector3& d, int resolution);
  static float NearestPointSlow(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                                const engine::Vector3& d, const engine::Vector3& srcPoint,
                                engine::Vector3& pointOnSpline, int resolution);

  // Rotation that maps local +z onto `forward` and local +y as near `up` as possible.
  static engine::Quaternion LookRotation(const engine::Vector3& forward, const engine::Vector3& up);
  // Unit vector, or zero for a zero-length input (never NaN).
  static engine::Vector3 SafeNormalize(const engine::Vector3& v);
};

}  // namespace ug::Vantor
