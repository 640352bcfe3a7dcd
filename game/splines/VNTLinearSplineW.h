#pragma once
// Baked creature path: a centre line with a left and a right edge, looked up by
// distance along it (y) and sideways position -1..1 (x).
#include <vector>

#include "engine/core/Maths.h"
#include "game/splines/VNTLinearSpline.h"

namespace ug::Vantor {

struct VNTLinearSplineWCP {
  static constexpr const char* ClassName = "VNTLinearSplineWCP";
  engine::Vector3 Position{0.0f};
  engine::Vector3 Normal{0.0f, 1.0f, 0.0f};
  engine::Vector3 Tangent{0.0f, 0.0f, 1.0f};
  float Width = 0.0f;
  engine::Vector3 PositionL{0.0f};  // left edge point
  engine::Vector3 PositionR{0.0f};  // right edge point
  float StartLength = 0.0f;
  float LocalLength = 0.0f;
};

struct VNTLinearSplineW {
  std::vector<VNTLinearSplineWCP> CPList;

  void SetInternalData(float tLength, float lenStep) {
    totalLength = tLength;
    lengthIntervalStep = lenStep;
  }
  float TotalLength() const { return totalLength; }
  float LengthIntervalStep() const { return lengthIntervalStep; }

  int EndCPIndex() const { return static_cast<int>(CPList.size()) - 1; }
  int LastCPIndex() const { return static_cast<int>(CPList.size()) - 2; }
  int CPCount() const { return static_cast<int>(CPList.size()) - 1; }
  int CPCountIncludeLast() const { return static_cast<int>(CPList.size()); }

  const VNTLinearSplineWCP& GetCP(int idx) const { return CPList[static_cast<size_t>(idx)]; }
  const VNTLinearSplineWCP& GetLastCP() const { return GetCP(LastCPIndex()); }
  const VNTLinearSplineWCP& GetEndCP() const { return GetCP(EndCPIndex()); }
  const VNTLinearSplineWCP& GetCPClamp(int idx) const;

  int FindCPIndex(float tfy) const { return FindLinearCPIndex(CPList, totalLength, lengthIntervalStep, tfy); }

  // Returns how far along the path tf.y is, 0..1.
  float Interpolate(const engine::Vector2& tf, engine::Vector3& pos, engine::Vector3& up,
                    engine::Vector3& fwd) const;

 private:
  float totalLength = 0.0f;
  float lengthIntervalStep = 1.0f;
};

}  // namespace ug::Vantor
