#pragma once
// Turns its object to a random direction every so often (effects on creatures and
// scenery): while running, waits a random time up to delayRange seconds, then faces
// a direction whose x, y and z are each drawn between minDir and maxDir.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug {

class RandomDirectionChange : public engine::Component {
 public:
  engine::Vector3 minDir{-1.0f, -1.0f, -1.0f};
  engine::Vector3 maxDir{1.0f, 1.0f, 1.0f};
  float delayRange = 1.0f;
  bool isRunning = false;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Turn();
};

}  // namespace ug
