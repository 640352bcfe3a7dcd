/*
 * Evaluates a curve by finding the segment that holds t and blending its two keys. The search and
 * the clamping at both ends need keys in ascending time; nothing here sorts them.
 */
#include "game/data/GDAnimCurve.h"

namespace ug {

float GDAnimCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const GDCurveKey& a = keys[i];
    const GDCurveKey& b = keys[i + 1];
    if (t > b.time) continue;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Halfway, at s = 0.5, the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per
    // unit of time, hence the factor dt.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
  }
  return keys.back().value;
}

GDAnimCurve GDAnimCurve::Linear(float t0, float v0, float t1, float v1) {
  // With this slope at both keys the cubic becomes a straight line.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  GDAnimCurve curve;
  curve.keys.push_back({t0, v0, slope, slope});
  curve.keys.push_back({t1, v1, slope, slope});
  return curve;
}

}  // namespace ug
