#pragma once
// The avatar's range sphere. Every placement spot whose touch collider is inside
// it is lantern-powered: a spot entering the sphere is listed and powered up, a
// listed spot leaving it is unlisted and powered down. The sphere's radius is its
// scene radius times the range object's scale, BaseRangeMultiplier plus the
// lanterns' combined range bonus.
#include <vector>

#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Component.h"

namespace engine {
class SphereCollider;
}

namespace ug {

class LESpotHooks;

class PlayerAvatarRange : public engine::Component, public engine::PhysicsListener {
 public:
  static constexpr const char* ClassName = "PlayerAvatarRange";

  float BaseRangeMultiplier = 1.2f;
  // Room made at set-up for the spots in range, so listing one in play allocates nothing.
  static constexpr size_t SpotRoom = 64;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Scale becomes BaseRangeMultiplier + max(rangeMultiplier, 0) on all three axes.
  void SetRange(float rangeMultiplier);
  // Forgets the listed spots (their power-up is left as it is).
  void Reset();
  bool IsTowerPlacementInList(const LESpotHooks* tp) const;
  // True when the sphere's bounds and the spot's touch collider bounds meet; such a
  // spot is listed (its power-up is not changed).
  bool IsWithinRange(LESpotHooks* tp);

  const std::vector<LESpotHooks*>& TowerPlacements() const { return towerPlacementList; }
  engine::SphereCollider* Collider() const { return sCollider; }

  engine::SphereCollider* sCollider = nullptr;
  std::vector<LESpotHooks*> towerPlacementList;

 private:
  static LESpotHooks* SpotOf(engine::Collider& other);
};

}  // namespace ug
