/*
 * Looks up position, up and forward on a baked polyline by distance, and estimates a distance from
 * a world position. Lookups go through FindCPIndex and then blend the two points around the
 * distance, so StartLength, LocalLength and the total given to SetInternalData must agree. The
 * reverse direction projects onto a straight chord and ignores bends between its ends.
 */
#include "game/splines/VNTLinearSpline.h"

#include <algorithm>

namespace ug::Vantor {

namespace {

float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Fraction of the way from a to b that the projection of p lies at (0 when a == b).
float ProjectFraction(const engine::Vector3& p, const engine::Vector3& a, const engine::Vector3& b) {
  // The result is not clamped. For a = 0, b = (4, 0, 0) and p = (1, 3, 0) it is 4 / 16 = 0.25; a
  // point beyond b gives more than 1.
  const engine::Vector3 d = b - a;
  const float len2 = glm::dot(d, d);
  if (len2 <= 0.0f) return 0.0f;
  return glm::dot(p - a, d) / len2;
}

}  // namespace

const VNTLinearSplineCP& VNTLinearSpline::GetCPClamp(int idx) const {
  return GetCP(std::clamp(idx, 0, EndCPIndex()));
}

// The interval step supplies the first guess, and the scan corrects it. With starts 0, 2, 6 and
// step 3, distance 2.5 guesses 0 and moves on to 1.
int VNTLinearSpline::FindCPIndex(float tfy) const {
  return FindLinearCPIndex(CPList, totalLength, lengthIntervalStep, tfy);
}

void VNTLinearSpline::Interpolate(float tf, engine::Vector3& pos, engine::Vector3& up,
                                  engine::Vector3& fwd) const {
  if (CPList.empty()) {
    pos = engine::Vector3(0.0f);
    up = engine::Vector3(0.0f, 1.0f, 0.0f);
    fwd = engine::Vector3(0.0f, 0.0f, 1.0f);
    return;
  }
  const int i = FindCPIndex(tf);
  // Reached at or past the total length, and also for a single point; it keeps GetCP(i + 1) inside
  // the list.
  if (i >= EndCPIndex()) {
    const VNTLinearSplineCP& e = GetEndCP();
    pos = e.Position;
    up = e.Normal;
    fwd = e.Tangent;
    return;
  }
  const VNTLinearSplineCP& a = GetCP(i);
  const VNTLinearSplineCP& b = GetCP(i + 1);
  // A zero-length segment stays on its start point instead of dividing by zero.
  const float f = a.LocalLength > 0.0f ? Clamp01((tf - a.StartLength) / a.LocalLength) : 0.0f;
  pos = glm::mix(a.Position, b.Position, f);
  // Directions are blended linearly, so they can be shorter than unit length between points that
  // differ.
  up = glm::mix(a.Normal, b.Normal, f);
  fwd = glm::mix(a.Tangent, b.Tangent, f);
}

engine::Vector3 VNTLinearSpline::Interpolate(float tf) const {
  engine::Vector3 pos, up, fwd;
  Interpolate(tf, pos, up, fwd);
  return pos;
}

float VNTLinearSpline::FindNearestTF01(const engine::Vector3& wPos) const {
  if (CPList.size() < 2) return 0.0f;
  return ProjectFraction(wPos, GetCP(0).Position, GetCP(LastCPIndex()).Position);
}

float VNTLinearSpline::InternalFindNearestTF(const engine::Vector3& wPos, int sIdx, int eIdx) const {
  if (CPList.empty()) return 0.0f;
  const VNTLinearSplineCP& s = GetCPClamp(sIdx);
  const float fraction = ProjectFraction(wPos, s.Position, GetCPClamp(eIdx).Position);
  return s.StartLength + fraction * TotalDistanceBetweenCP(sIdx, eIdx);
}

// The end index is exclusive, so 1 to 3 adds points 1 and 2. An end at or before the start gives
// 0.
float VNTLinearSpline::TotalDistanceBetweenCP(int sIdx, int eIdx) const {
  float sum = 0.0f;
  const int last = std::min(eIdx, CPCountIncludeLast());
  for (int k = std::max(sIdx, 0); k < last; ++k) sum += GetCP(k).LocalLength;
  return sum;
}

}  // namespace ug::Vantor
