#pragma once
// A placement spot's halo: lit ("_Fade" towards 1) while the spot is empty and can be
// built on, put out (towards 0) once a tower stands there or the spot is hidden. It
// fades on real time, so it also follows while the game is paused, and only ever
// touches its own material.
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace ug {

class TowerPlacement;

class TowerPlacementGlow : public engine::Component {
 public:
  static constexpr float FadeSpeed = 3.0f;  // of the whole fade, per second
  TowerPlacement* spot = nullptr;
  engine::MeshRenderer* halo = nullptr;

  void LateUpdate() override;
  // One step of dt real seconds.
  void Step(float dt);
  float Fade() const { return fade_; }

 private:
  float fade_ = -1;  // < 0: not yet written
};

}  // namespace ug
