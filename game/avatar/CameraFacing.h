#pragma once
// A billboard: each frame its object turns to look at the main camera, with world
// down as its up direction (the faces it carries are authored upside down).
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug {

class CameraFacing : public engine::Component {
 public:
  static constexpr const char* ClassName = "CameraFacing";

  void LateUpdate() override;
  // Turns toward `cameraPosition` now.
  void Face(const engine::Vector3& cameraPosition);
};

}  // namespace ug
