/*
 * Evaluates and edits a curve through control points, where a segment is shaped by its two ends
 * plus one neighbour on either side. CalculateLength fills each point's Length and the cached
 * total; the distance lookups rely on both, so it must run again after CPList or a position
 * changes. CalculateTangent has to come before UpdateRotationFromTangentAndNormal, which turns the
 * stored directions into rotations. The InterpolateSlow overloads build on Sample and take their
 * tangent from two sampled positions, not from the stored Tangent.
 */
#include "game/splines/VNTDevSpline.h"

#include <algorithm>
#include <cmath>

#include "game/splines/VNTSplineUtil.h"

namespace ug::Vantor {

using engine::Vector3;

namespace {
constexpr float kTolerance = 1e-5f;
const Vector3 kWorldUp(0.0f, 1.0f, 0.0f);
}  // namespace

// Repeats the first or last point for indices outside the list, which gives the end segments the
// neighbours the curve formula needs. The list must not be empty.
const VNTDevSplineCP& VNTDevSpline::GetCPClamp(int idx) const {
  return CPList[static_cast<size_t>(std::clamp(idx, 0, Count() - 1))];
}

// Seeds an empty spline with four points 0.5 apart on the y axis; existing points are kept.
void VNTDevSpline::InitNew() {
  CPList.reserve(10);
  if (!CPList.empty()) return;
  for (float y : {1.0f, 1.5f, 2.0f, 2.5f}) {
    VNTDevSplineCP cp;
    cp.Position = Vector3(0.0f, y, 0.0f);
    CPList.push_back(cp);
  }
}

void VNTDevSpline::CalculateLength() {
  totalLength = 0.0f;
  for (int k = 0; k < Count(); ++k) {
    VNTDevSplineCP& cp = GetCP(k);
    cp.Length =
        VNTSplineUtil::CalculateLengthSlow(GetCPClamp(k - 1).Position, GetCPClamp(k).Position,
                                           GetCPClamp(k + 1).Position, GetCPClamp(k + 2).Position, 20);
    totalLength += cp.Length;
  }
}

// With t = 0 and a step of 1 the difference spans the whole segment, so each tangent is the
// straight direction to the next point, not the curve's slope at the point.
void VNTDevSpline::CalculateTangent() {
  const int n = Count();
  for (int k = 0; k + 1 < n; ++k) {
    GetCP(k).Tangent = VNTSplineUtil::CalculateTangentSlow(GetCPClamp(k - 1).Position, GetCPClamp(k).Position,
                                                           GetCPClamp(k + 1).Position,
                                                           GetCPClamp(k + 2).Position, 0.0f, 1.0f);
  }
  // The last point has no next point to aim at, so it takes over the direction and normal of the
  // one before it.
  if (n >= 2) {
    GetCP(n - 1).Tangent = GetCP(n - 2).Tangent;
    GetCP(n - 1).Normal = GetCP(n - 2).Normal;
  }
}

void VNTDevSpline::UpdateRotationFromTangentAndNormal() {
  for (VNTDevSplineCP& cp : CPList) cp.Rotation = VNTSplineUtil::LookRotation(cp.Tangent, cp.Normal);
}

// Distances before the start or past the cached total return the end points' own values, so no
// lookup extrapolates.
void VNTDevSpline::Sample(float distance, Vector3& pos, Vector3& norm, float& width) const {
  if (CPList.empty()) {
    pos = Vector3(0.0f);
    norm = kWorldUp;
    width = 0.0f;
    return;
  }
  if (distance <= 0.0f || std::fabs(distance) <= kTolerance) {
    pos = GetCP(0).Position;
    norm = GetCP(0).Normal;
    width = GetCP(0).Width;
    return;
  }
  if (distance >= totalLength || std::fabs(distance - totalLength) <= kTolerance) {
    const VNTDevSplineCP& last = GetCP(Count() - 1);
    pos = last.Position;
    norm = last.Normal;
    width = last.Width;
    return;
  }
  float start = 0.0f;
  int k = 0;
  // Finds the segment holding the distance. With lengths 2 and 4, distance 3 skips the first,
  // leaving start = 2, k = 1 and f = (3 - 2) / 4 = 0.25.
  for (; k < Count() - 1; ++k) {
    if (distance < start + GetCP(k).Length) break;
    start += GetCP(k).Length;
  }
  const VNTDevSplineCP& cp = GetCP(k);
  const VNTDevSplineCP& next = GetCPClamp(k + 1);
  // The fraction of length serves directly as the curve parameter, so equal distance steps give
  // only roughly equal steps in space. A zero-length segment stays at its start.
  const float f = cp.Length > 0.0f ? (distance - start) / cp.Length : 0.0f;
  pos = VNTSplineUtil::CatmullRom(GetCPClamp(k - 1).Position, cp.Position, next.Position,
                                  GetCPClamp(k + 2).Position, f);
  // The blended normal is not brought back to unit length.
  norm = glm::mix(cp.Normal, next.Normal, f);
  width = cp.Width + (next.Width - cp.Width) * f;
}

void VNTDevSpline::InterpolateSlow(float distance, bool calcNorm, Vector3& pos, Vector3& norm, Vector3& tan,
                                   float& width) const {
  Sample(distance, pos, norm, width);
  Vector3 ahead, aheadNorm;
  float aheadWidth = 0.0f;
  // A second sample 0.1 further on gives the direction of travel.
  Sample(distance + 0.1f, ahead, aheadNorm, aheadWidth);
  tan = VNTSplineUtil::SafeNormalize(ahead - pos);
  // Replaces the blended normal with the one nearest world up that is perpendicular to the
  // tangent. For a tangent of +z, up x tangent is +x, and tangent x +x is +y again.
  if (calcNorm)
    norm = VNTSplineUtil::SafeNormalize(
        glm::cross(tan, VNTSplineUtil::SafeNormalize(glm::cross(kWorldUp, tan))));
}

void VNTDevSpline::InterpolateSlow(float distance, bool calcNorm, Vector3& pos, Vector3& norm,
                                   Vector3& tan) const {
  float width = 0.0f;
  InterpolateSlow(distance, calcNorm, pos, norm, tan, width);
}

// Takes the look-ahead distance from the caller instead of the fixed 0.1, so the tangent points
// from the first sample to the second.
void VNTDevSpline::InterpolateSlow(float thisDistance, float nextDistance, bool calcNorm, Vector3& pos,
                                   Vector3& norm, Vector3& tan) const {
  float width = 0.0f;
  Sample(thisDistance, pos, norm, width);
  Vector3 ahead, aheadNorm;
  Sample(nextDistance, ahead, aheadNorm, width);
  tan = VNTSplineUtil::SafeNormalize(ahead - pos);
  if (calcNorm)
    norm = VNTSplineUtil::SafeNormalize(
        glm::cross(tan, VNTSplineUtil::SafeNormalize(glm::cross(kWorldUp, tan))));
}

// Compares the best of 20 steps on each segment, so the result is a sampled point and not the
// exact nearest one. An empty spline gives the origin.
Vector3 VNTDevSpline::NearestPoint(const Vector3& srcPoint) const {
  Vector3 best = CPList.empty() ? Vector3(0.0f) : GetCP(0).Position;
  float bestDist = -1.0f;
  for (int k = 0; k < Count(); ++k) {
    Vector3 p;
    const float d = VNTSplineUtil::NearestPointSlow(GetCPClamp(k - 1).Position, GetCP(k).Position,
                                                    GetCPClamp(k + 1).Position, GetCPClamp(k + 2).Position,
                                                    srcPoint, p, 20);
    // The negative start value means nothing has been found yet; on a tie the earlier segment
    // wins.
    if (bestDist < 0.0f || d < bestDist) {
      bestDist = d;
      best = p;
    }
  }
  return best;
}

VNTDevSplineCP VNTDevSpline::NewCPAt(int idx, float localF) const {
  VNTDevSplineCP cp;
  if (CPList.empty()) return cp;
  const int last = Count() - 1;
  idx = std::clamp(idx, 0, last);
  // The last point starts no segment, so the one leading up to it is used.
  const int seg = (idx == last && last > 0) ? last - 1 : idx;
  const Vector3 a = GetCPClamp(seg - 1).Position, b = GetCP(seg).Position;
  const Vector3 c = GetCPClamp(seg + 1).Position, d = GetCPClamp(seg + 2).Position;
  const Vector3 onCurve = VNTSplineUtil::CatmullRom(a, b, c, d, localF);
  if (idx == last && last > 0) {
    // Past the end: continue beyond the last point.
    cp.Position = onCurve + GetCP(last).Position;
    cp.Normal = GetCPClamp(idx + 2).Normal;
    cp.Tangent = VNTSplineUtil::SafeNormalize(GetCP(last).Position - GetCP(last - 1).Position);
    return cp;
  }
  cp.Position = onCurve;
  // A small step of 0.01 follows the curve's local direction here, unlike the whole-segment step
  // in CalculateTangent.
  cp.Tangent = VNTSplineUtil::CalculateTangentSlow(a, b, c, d, localF, 0.01f);
  cp.Normal = glm::mix(GetCP(seg).Normal, GetCPClamp(seg + 1).Normal, localF);
  cp.Width = GetCP(seg).Width + (GetCPClamp(seg + 1).Width - GetCP(seg).Width) * localF;
  return cp;
}

// The new point goes right after idx, and after the last index it is appended. Its Length is still
// 0, and its neighbours keep their old lengths until CalculateLength runs.
void VNTDevSpline::Insert(int idx) {
  if (CPList.empty()) return;
  idx = std::clamp(idx, 0, Count() - 1);
  VNTDevSplineCP cp = NewCPAt(idx, 0.5f);
  CPList.insert(CPList.begin() + idx + 1, cp);
}

// Refuses below five points, so a deletion leaves at least four.
bool VNTDevSpline::Delete(int idx) {
  if (Count() < 5 || idx < 0 || idx >= Count()) return false;
  CPList.erase(CPList.begin() + idx);
  return true;
}

// Sums the segments before idx, leaving out its own. With lengths 2 and 4, index 1 starts at 2 and
// EndLengthAt gives 6.
float VNTDevSpline::StartLengthAt(int idx) const {
  float sum = 0.0f;
  for (int k = 0; k < idx && k < Count(); ++k) sum += GetCP(k).Length;
  return sum;
}

float VNTDevSpline::EndLengthAt(int idx) const {
  float sum = 0.0f;
  for (int k = 0; k <= idx && k < Count(); ++k) sum += GetCP(k).Length;
  return sum;
}

}  // namespace ug::Vantor
