#pragma once
// Scene decoration that turns about its own axes at a steady rate, degrees per second.
#include "engine/scene/Component.h"

namespace ug::Vantor {

class RotatingTransform : public engine::Component {
 public:
  static constexpr const char* ClassName = "RotatingTransform";

  float AngleX = 1.0f;
  float AngleY = 1.0f;
  float AngleZ = 1.0f;

  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("AngleX", AngleX);
    v("AngleY", AngleY);
    v("AngleZ", AngleZ);
  }
};

// Makes both motion components known to JSON scenes by their class names.
void RegisterMotionComponents();

}  // namespace ug::Vantor
