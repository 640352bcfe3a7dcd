#pragma once
// Small looping players of authored curves: position, and uniform scale with alpha.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace ug::VUI {

// Sets the local position to (CurveX(t), CurveY(t), CurveZ(t)), t = seconds since start.
class SBAPosition : public engine::Component {
 public:
  engine::AnimationCurve CurveX;
  engine::AnimationCurve CurveY;
  engine::AnimationCurve CurveZ;
  float time = 0.0f;
  void Update() override;
};

// Sets a uniform scale Scale(t) and, with an image, its alpha Alpha(t).
class SBASizeAlpha : public engine::Component {
 public:
  engine::AnimationCurve Scale;
  engine::AnimationCurve Alpha;
  engine::AnimationCurve CurveZ;  // kept for scene data; nothing reads it
  float time = 0.0f;
  engine::Image* image = nullptr;
  engine::Color imgColor{1.0f};
  void Start() override;
  void Update() override;
};

}  // namespace ug::VUI
