#pragma once
// Settings of the authoring step that generates a baked creature path (and its
// camera spline) from an editable spline. It holds values only; the level scene
// baker does the generating, so nothing here runs during play.
#include <cstdint>

#include "engine/core/Maths.h"
#include "game/splines/VNTDevSpline.h"
#include "game/splines/VNTLinearSpline.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug::Vantor {

enum class ProjectionType : int32_t { Directional = 0, Point = 1, Spline = 2 };

struct VNTSplineGenerator {
  static constexpr const char* ClassName = "VNTSplineGenerator";

  VNTDevSpline SplineCreature;                  // the editable creature path
  int32_t SplineResolution = 50;                // samples along the editable spline
  VNTLinearSplineW* GeneratedSpline = nullptr;  // where the baked path goes; not owned
  const void* ColliderObject = nullptr;         // surface projected onto; not owned
  ProjectionType ProjectionMethod = ProjectionType::Directional;
  engine::Vector3 PDirectionalVector{0.0f, 0.0f, -1.0f};
  engine::Vector3 PPointPosition{0.0f};
  VNTDevSpline PGridCenterSpline;  // centre line projected away from, for ProjectionType::Spline
  int32_t ProjectionIndexStart = 0;
  int32_t ProjectionIndexEnd = 0;
  VNTDevSpline DSplineCamera;
  VNTLinearSpline LSplineCamera;
  int32_t LSplineCount = 0;
};

}  // namespace ug::Vantor
