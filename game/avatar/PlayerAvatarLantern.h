#pragma once
// The equipped lanterns floating around the avatar. Each follows a node (the
// avatar's lantern tracking node) at its own offset on a small circle, trailing
// loosely while she walks and settling when she stops; PlayerAvatarLanternTgt
// spins an object about its own vertical axis.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace ug {

class PlayerAvatarLantern : public engine::Component {
 public:
  static constexpr const char* ClassName = "PlayerAvatarLantern";

  void Update() override;
  // One step of `dt` seconds at `realTime` seconds since start (Update uses the clock).
  void Follow(float dt, float realTime);

  engine::Transform* followTranform = nullptr;
  engine::Vector3 circularDistance{0.0f};
  bool ExpIsPulse = false;
  float ExpPulseDistance = 0.6f;
};

class PlayerAvatarLanternTgt : public engine::Component {
 public:
  static constexpr const char* ClassName = "PlayerAvatarLanternTgt";

  void Update() override;

  float RotateSpeed = 80.0f;  // degrees per second
};

}  // namespace ug
