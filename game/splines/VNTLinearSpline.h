#pragma once
// Baked polyline with precomputed lengths, looked up by distance. Carries the
// trunk's centre line (camera) and camera paths.
#include <vector>

#include "engine/core/Maths.h"

namespace ug::Vantor {

struct VNTLinearSplineCP {
  static constexpr const char* ClassName = "VNTLinearSplineCP";
  engine::Vector3 Position{0.0f};
  engine::Vector3 Normal{0.0f, 1.0f, 0.0f};
  engine::Vector3 Tangent{0.0f, 0.0f, 1.0f};
  float StartLength = 0.0f;  // distance from the line's start to this point
  float LocalLength = 0.0f;  // distance from this point to the next
};

class VNTLinearSpline {
 public:
  std::vector<VNTLinearSplineCP> CPList;

  void SetInternalData(float tLength, float lenStep) {
    totalLength = tLength;
    lengthIntervalStep = lenStep;
  }
  float TotalLength() const { return totalLength; }
  float LengthIntervalStep() const { return lengthIntervalStep; }

  // The list holds one more point than the segments it describes.
  int EndCPIndex() const { return static_cast<int>(CPList.size()) - 1; }
  int LastCPIndex() const { return static_cast<int>(CPList.size()) - 2; }
  int CPCount() const { return static_cast<int>(CPList.size()) - 1; }
  int CPCountIncludeLast() const { return static_cast<int>(CPList.size()); }

  const VNTLinearSplineCP& GetCP(int idx) const { return CPList[static_cast<size_t>(idx)]; }
  const VNTLinearSplineCP& GetLastCP() const { return GetCP(LastCPIndex()); }
  const VNTLinearSplineCP& GetEndCP() const { return GetCP(EndCPIndex()); }
  const VNTLinearSplineCP& GetCPClamp(int idx) const;

  int FindCPIndex(float tfy) const;
  void Interpolate(float tf, engine::Vector3& pos, engine::Vector3& up, engine::Vector3& fwd) const;
  void InterpolateY01(float tf, engine::Vector3& pos, engine::Vector3& up, engine::Vector3& fwd) const {
    Interpolate(totalLength * tf, pos, up, fwd);
  }
  engine::Vector3 Interpolate(float tf) const;

  // Rough 0..1 parameter by projection onto the chord from point 0 to the last segment's start.
  float FindNearestTF01(const engine::Vector3& wPos) const;
  float InternalFindNearestTF(const engine::Vector3& wPos, int sIdx, int eIdx) const;
  float TotalDistanceBetweenCP(int sIdx, int eIdx) const;

 private:
  float totalLength = 0.0f;
  float lengthIntervalStep = 1.0f;
};

// Index search shared by both linear splines: the segment i with
// StartLength <= tfy < StartLength + LocalLength, scanning from a guess.
template <class CP>
int FindLinearCPIndex(const std::vector<CP>& list, float totalLength, float lengthIntervalStep, float tfy) {
  const int endIdx = static_cast<int>(list.size()) - 1;
  if (endIdx <= 0 || !(tfy > 0.0f)) return 0;  // also catches NaN
  if (tfy >= totalLength) return endIdx;
  int i = lengthIntervalStep > 0.0f ? static_cast<int>(tfy / lengthIntervalStep) : 0;
  if (i < 0) i = 0;
  if (i > endIdx - 1) i = endIdx - 1;
  while (i > 0 && tfy < list[static_cast<size_t>(i)].StartLength) --i;
  while (i < endIdx - 1 &&
         tfy >= list[static_cast<size_t>(i)].StartLength + list[static_cast<size_t>(i)].LocalLength)
    ++i;
  return i;
}

}  // namespace ug::Vantor
