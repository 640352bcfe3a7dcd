/*
 * Looks up a point on a path with two edges: distance picks the place along the centre line, then
 * the sideways value moves it towards an edge. It shares the index search with the plain linear
 * spline, so it needs the same consistent baked lengths.
 */
#include "game/splines/VNTLinearSplineW.h"

#include <algorithm>

namespace ug::Vantor {

namespace {
float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

const VNTLinearSplineWCP& VNTLinearSplineW::GetCPClamp(int idx) const {
  return GetCP(std::clamp(idx, 0, EndCPIndex()));
}

float VNTLinearSplineW::Interpolate(const engine::Vector2& tf, engine::Vector3& pos, engine::Vector3& up,
                                    engine::Vector3& fwd) const {
  if (CPList.empty()) {
    pos = engine::Vector3(0.0f);
    up = engine::Vector3(0.0f, 1.0f, 0.0f);
    fwd = engine::Vector3(0.0f, 0.0f, 1.0f);
    return 0.0f;
  }
  const int i = FindCPIndex(tf.y);
  // The end point returns its centre position; tf.x has no effect here.
  if (i >= EndCPIndex()) {
    const VNTLinearSplineWCP& e = GetEndCP();
    pos = e.Position;
    up = e.Normal;
    fwd = e.Tangent;
    return 1.0f;
  }
  const VNTLinearSplineWCP& a = GetCP(i);
  const VNTLinearSplineWCP& b = GetCP(i + 1);
  const float f = a.LocalLength > 0.0f ? Clamp01((tf.y - a.StartLength) / a.LocalLength) : 0.0f;
  pos = glm::mix(a.Position, b.Position, f);
  up = glm::mix(a.Normal, b.Normal, f);
  fwd = glm::mix(a.Tangent, b.Tangent, f);
  // The edge is blended along the segment first, then approached sideways. At tf.x = -0.5 the
  // point lies halfway between centre and left edge; values beyond 1 either way stop on the edge.
  if (tf.x > 0.0f) {
    pos = glm::mix(pos, glm::mix(a.PositionR, b.PositionR, f), Clamp01(tf.x));
  } else if (tf.x < 0.0f) {
    pos = glm::mix(pos, glm::mix(a.PositionL, b.PositionL, f), Clamp01(-tf.x));
  }
  return totalLength > 0.0f ? Clamp01(tf.y / totalLength) : 1.0f;
}

}  // namespace ug::Vantor
