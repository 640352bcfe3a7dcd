/*
 * Scales the ball in the cannon's barrel by reload progress on each update, before the shared
 * targeting step runs.
 */
#include "game/combat/TowerCannon.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/combat/TowerContainer.h"

namespace ug {

void TowerCannon::Awake() {
  TowerBaseTargetting::Awake();
  if (!ProjectileTransform && Container) {
    if (engine::Transform* ball = Container->transform().Find("Ball")) {
      ProjectileTransform = ball;
    }
  }
}

void TowerCannon::Update() {
  if (!CommonUpdate()) {
    return;
  }
  if (ProjectileTransform && thisTowerData->ReloadTime > 0) {
    const float r = 1.0f - reloadTimer / thisTowerData->ReloadTime;
    // Squaring makes the ball swell late: halfway through the reload at level 2, 0.25 * 0.6 gives
    // 0.15.
    const float s = r * r * BallSize[static_cast<size_t>(std::clamp(towerLevel, 0, 6))];
    ProjectileTransform->SetLocalScale(engine::Vector3(s, s, s));
  }
  TargetAndAttack();
}

}  // namespace ug
