#pragma once
// Spins a bullet's mesh and makes it pulse in size.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug {

class BulletTransformRotateScale : public engine::Component {
 public:
  engine::Vector3 Rotator{0, 0, 0};  // degrees per second about x, y, z
  engine::Vector3 Scaler{1, 1, 1};

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 initialScale_{1, 1, 1};
};

}  // namespace ug
