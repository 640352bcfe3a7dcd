#pragma once
// Editable Catmull-Rom spline through control points, used by the authoring
// step that bakes creature paths and the camera's centre line.
#include <vector>

#include "engine/core/Maths.h"

namespace ug::Vantor {

struct VNTDevSplineCP {
  static constexpr const char* ClassName = "VNTDevSplineCP";
  engine::Vector3 Position{0.0f};
  engine::Vector3 Normal{0.0f, 1.0f, 0.0f};   // world up
  engine::Vector3 Tangent{0.0f, 0.0f, 1.0f};  // world forward
  float Width = 0.0f;
  engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float Length = 0.0f;  // length of the segment that starts here
  engine::Vector2 GridId{0.0f};
  engine::Vector2 SubGrid{0.0f};
  float NormalOffset = 0.0f;
};

class VNTDevSpline {
 public:
  std::vector<VNTDevSplineCP> CPList;

  void InitNew();
  void CalculateLength();
  void CalculateLength01() { CalculateLength(); }
  void CalculateTangent();
  void UpdateRotationFromTangentAndNormal();

  void InterpolateSlow(float distance, bool calcNorm, engine::Vector3& pos, engine::Vector3& norm,
                       engine::Vector3& tan, float& width) const;
  void InterpolateSlow(float distance, bool calcNorm, engine::Vector3& pos, engine::Vector3& norm,
                       engine::Vector3& tan) const;
  void InterpolateSlow(float thisDistance, float nextDistance, bool calcNorm, engine::Vector3& pos,
                       engine::Vector3& norm, engine::Vector3& tan) const;

  engine::Vector3 NearestPoint(const engine::Vector3& srcPoint) const;

  void Insert(int idx);
  VNTDevSplineCP NewCPAt(int idx, float localF) const;
  bool Delete(int idx);

  int Count() const { return static_cast<int>(CPList.size()); }
  float TotalLength() const { return totalLength; }
  float StartLengthAt(int idx) const;
  float EndLengthAt(int idx) const;
  VNTDevSplineCP& GetCP(int idx) { return CPList[static_cast<size_t>(idx)]; }
  const VNTDevSplineCP& GetCP(int idx) const { return CPList[static_cast<size_t>(idx)]; }
  const VNTDevSplineCP& GetCPClamp(int idx) const;

 private:
  // Position, normal and width on the curve at a distance from the start.
  void Sample(float distance, engine::Vector3& pos, engine::Vector3& norm, float& width) const;

  float totalLength = 0.0f;
};

}  // namespace ug::Vantor
