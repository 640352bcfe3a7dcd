#pragma once
// The cannon: fires splash shots at one target and shows the next ball growing in its
// barrel while it reloads.
#include <array>

#include "game/combat/TowerBaseTargetting.h"

namespace engine {
class Transform;
}

namespace ug {

class TowerCannon : public TowerBaseTargetting {
 public:
  // Size of the loaded ball by tower level 0 to 6.
  static constexpr std::array<float, 7> BallSize{0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f, 1.2f};

  TowerCannon() : TowerBaseTargetting(TowerKind::Cannon) {}

  void Awake() override;
  void Update() override;

  // The ball shown loaded in the barrel (child "Container/Ball" by default).
  engine::Transform* ProjectileTransform = nullptr;
};

}  // namespace ug
