#pragma once
// Records that place things on the trunk's grid: a grid id plus a sub-grid
// fraction toward the next column and row. During play they only carry values;
// the level scene baker turns them into positions and splines.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace ug {

enum class CalculationMethod : int32_t { SegmentSize = 0, MinSegment = 1, DotValue = 2 };

struct CylinderGridPlacement {
  static constexpr const char* ClassName = "CylinderGridPlacement";
  bool OnGrid = true;
  engine::Vector2 GridId{0.0f, 0.0f};
  engine::Vector2 SubGrid{0.0f, 0.0f};
  float normalOffset = 0.0f;
};

// Path-sampling and camera-follow settings shared by a group of creature paths.
struct CylinderGridPlacementGroupPath {
  static constexpr const char* ClassName = "CylinderGridPlacementGroupPath";
  CalculationMethod Method = CalculationMethod::MinSegment;
  float SegmentSize = 0.13f;
  int32_t MinSegment = 5;
  float DotValueScale = 5.0f;
  float CFP_UpOffset = 3.0f;
  int32_t CFP_CPCount = 6;
  float CFP_TargetSpeed = 0.3f;
  float CFP_FollowSpeed = 0.4f;
  float CFP_FollowTFOffset = 0.1f;
  float CFP_TargetPathDistance = 0.0f;
  float CFP_FollowPathDistance = 0.0f;
};

// One creature path's authoring settings.
struct CylinderGridPlacementCreaturePath {
  static constexpr const char* ClassName = "CylinderGridPlacementCreaturePath";
  int32_t FirstCPOnGrid = 0;
  int32_t LastCPOnGrid = 0;
  CalculationMethod Method = CalculationMethod::MinSegment;
  float SegmentSize = 0.13f;
  int32_t MinSegment = 5;
  float DotValueScale = 5.0f;
  float LineNormalOffset = 0.1f;
  bool showCFSpline = false;
  int32_t CF_StartIndex = 0;
  int32_t CF_EndIndex = 0;
  int32_t CF_CPCount = 0;
  float NormalOffset = 1.0f;
};

// Produces the trunk's centre line and the camera spline.
struct CylinderGridCentrePathGenerator {
  static constexpr const char* ClassName = "CylinderGridCentrePathGenerator";
  int32_t ControlPointCount = 6;
  int32_t LinearSplineCPCount = 12;
};

}  // namespace ug
