#pragma once
// Scene decoration that bobs between its place and place + Delta: t runs 0..1
// and back by a step fixed at the first moving frame (first frame time / Duration),
// the local position following lerp(p, p + Delta, t * t).
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug::Vantor {

class MovingTransform : public engine::Component {
 public:
  static constexpr const char* ClassName = "MovingTransform";

  engine::Vector3 Delta{0.0f};
  float Duration = 1.0f;  // seconds from one end to the other at the first frame's rate

  bool isRunning = false;
  engine::Vector3 originalLocalPos{0.0f};

  void Start() override;
  void OnDestroy() override { isRunning = false; }

  // The position the routine's t gives (used by the routine; exposed for tests).
  engine::Vector3 PositionAt(float t) const {
    return glm::mix(originalLocalPos, originalLocalPos + Delta, t * t);
  }
  float CurrentT() const { return t_; }

  template <class V>
  void Fields(V& v) {
    v("Delta", Delta);
    v("Duration", Duration);
  }

 private:
  engine::Routine Run();
  float t_ = 0.0f;
};

}  // namespace ug::Vantor
