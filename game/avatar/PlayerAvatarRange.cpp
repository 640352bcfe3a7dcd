/*
 * Keeps the list of placement spots inside the avatar's range sphere and switches their lantern
 * power-up as trigger events arrive. The list is what stops a second enter event from powering a
 * listed spot again, and an exit for an unlisted spot changes nothing. IsWithinRange tests overlap
 * directly, without waiting for a trigger event, and adds to the same list.
 */
#include "game/avatar/PlayerAvatarRange.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/LEHooks.h"

namespace ug {

void PlayerAvatarRange::Awake() {
  towerPlacementList.reserve(SpotRoom);
  if (!sCollider) {
    sCollider = GetComponent<engine::SphereCollider>();
  }
}

LESpotHooks* PlayerAvatarRange::SpotOf(engine::Collider& other) {
  return other.gameObject().GetComponentInParent<LESpotHooks>(true);
}

void PlayerAvatarRange::OnTriggerEnter(engine::Collider& other) {
  LESpotHooks* tp = SpotOf(other);
  if (!tp || IsTowerPlacementInList(tp)) {
    return;
  }
  // Only the spot's own touch collider counts (a tower's range on the spot does not).
  if (tp->GetCollider() && tp->GetCollider() != &other) {
    return;
  }
  towerPlacementList.push_back(tp);
  tp->SetLanternPowerUp(true);
}

void PlayerAvatarRange::OnTriggerExit(engine::Collider& other) {
  // A touch collider switched off (the spot she is sent to stops taking taps) has not
  // left her range: the spot keeps its power-up.
  if (!other.isActiveAndEnabled()) {
    return;
  }
  LESpotHooks* tp = SpotOf(other);
  if (!tp) {
    return;
  }
  // The same collider test as on entry, so another collider under the spot cannot unlist it by
  // leaving.
  if (tp->GetCollider() && tp->GetCollider() != &other) {
    return;
  }
  auto it = std::find(towerPlacementList.begin(), towerPlacementList.end(), tp);
  if (it == towerPlacementList.end()) {
    return;
  }
  towerPlacementList.erase(it);
  tp->SetLanternPowerUp(false);
}

void PlayerAvatarRange::SetRange(float rangeMultiplier) {
  // A bonus of 0.3 on the default base of 1.2 gives a scale of 1.5; a negative bonus counts as
  // zero, so the sphere never shrinks below its base.
  const float s = BaseRangeMultiplier + std::max(rangeMultiplier, 0.0f);
  transform().SetLocalScale(engine::Vector3(s, s, s));
}

void PlayerAvatarRange::Reset() {
  towerPlacementList.clear();
}

bool PlayerAvatarRange::IsTowerPlacementInList(const LESpotHooks* tp) const {
  return tp &&
         std::find(towerPlacementList.begin(), towerPlacementList.end(), tp) != towerPlacementList.end();
}

bool PlayerAvatarRange::IsWithinRange(LESpotHooks* tp) {
  if (!tp || !sCollider) {
    return false;
  }
  engine::Collider* touch = tp->GetCollider();
  if (!touch) {
    return false;
  }
  if (!sCollider->bounds().Intersects(touch->bounds())) {
    return false;
  }
  // The check keeps each spot in the list once, which matters because OnTriggerExit erases a
  // single entry.
  if (!IsTowerPlacementInList(tp)) {
    towerPlacementList.push_back(tp);
  }
  return true;
}

}  // namespace ug
