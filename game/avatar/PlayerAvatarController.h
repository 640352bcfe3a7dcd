#pragma once
// The heroine Ula: walks the trunk's grid to the placement spot she is sent to,
// carries the range sphere whose spots are lantern-powered, fades her range ring
// in while walking and out while standing, slows down while a creature touches
// her, and keeps the lanterns that float around her.
//
// The navigation agent is owned here (it keeps its own pose); after each physics
// step its position and rotation are copied onto the avatar's transform. The
// avatar registers itself with the level runner when it wakes.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Maths.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Component.h"
#include "game/level/LEHooks.h"
#include "game/nav/CylinderNavAgent.h"

namespace engine {
class Animator;
class Collider;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace ug {

class PlayerAvatarRange;
class PlayerAvatarLantern;
class LEManager;
class LEEngineHost;

class PlayerAvatarController : public engine::Component,
                               public LEAvatarHooks,
                               public engine::PhysicsListener {
 public:
  static constexpr const char* ClassName = "PlayerAvatarController";
  // Material parameter of the range ring's visibility.
  static constexpr const char* Ula_RangeIntensity = "_RangeVisibilty";
  // Radius of the circle the lanterns sit on around the tracking node.
  static constexpr float LanternCircleRadius = 0.2f;
  static constexpr size_t ArrivalListenerRoom = 4;

  PlayerAvatarController();
  ~PlayerAvatarController() override;
  void OnDestroy() override;

  // ---- scene-set ----
  // Raised when she arrives, with the spot she was last sent to (may be null).
  engine::Event<LESpotHooks*> ArriveListeners;
  PlayerAvatarRange* AvatarRange = nullptr;
  engine::Animator* AvatarAnimCtrl = nullptr;
  engine::Transform* LanternTrackingTrans = nullptr;
  float RangeIntensityIn = 0.5f;
  float RangeIntensityOut = 0.2f;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  // ---- what the runner asks (LEAvatarHooks) ----
  void LevelInitialise(CylinderNavGrid* grid) override;
  void ShowOnScene() override;
  void HideFromScene() override;
  // False when no route leads there or she already stands on it (she stays stopped).
  bool GotoTowerPlacement(LESpotHooks* tp) override;
  float GetCummulativeDistanceTravelled() const override;
  LESpotHooks* GetCurrentTowerPlacement() const override { return currentTowerPlacement; }
  // Whether her range sphere lists the spot (asked when a build or upgrade ends).
  bool IsTowerPlacementInList(const LESpotHooks* tp) const override;
  engine::Event<LESpotHooks*>* ArrivalNotices() override { return &ArriveListeners; }

  bool GotoPositionByGridAndPosition(const engine::Vector2& dstGId, const engine::Vector3& dstPos,
                                     const engine::Vector3& dstNorm);
  void CleanupBeforeLoadScene();
  void CreateLantern();
  // The lanterns of the five slot ids (-1 empty), spaced for `lanternCount` equipped.
  void CreateLanterns(const std::array<int32_t, 5>& ids, int32_t lanternCount);
  // The lantern object of lantern `id`, made beside the avatar, or null.
  PlayerAvatarLantern* CreateLanternGO(int32_t id);

  // ---- state for the HUD, the bot and tests ----
  CylinderNavAgent& Agent() { return theAgent; }
  const CylinderNavAgent& Agent() const { return theAgent; }
  bool IsMoving() const { return theAgent.IsMoving(); }
  float RangeIntensity() const { return rangeIntensity; }
  const std::vector<PlayerAvatarLantern*>& Lanterns() const { return lanternList; }
  // Copies the agent's pose onto the transform.
  void SyncTransformFromAgent();

  std::vector<PlayerAvatarLantern*> lanternList;
  CylinderNavAgent theAgent;
  engine::Rigidbody* theRigidBody = nullptr;
  engine::Collider* theCollider = nullptr;
  engine::MeshRenderer* rangeRenderer = nullptr;
  engine::Material* rangeMaterial = nullptr;
  float rangeIntensity = 0.0f;
  LESpotHooks* currentTowerPlacement = nullptr;

 private:
  // The level she walks in: the runner above her in the scene.
  LEManager* Runner() const;
  LEEngineHost& Host() const;
  void UpdateRangeIntensity(float step);
  void PowerUpSpotUnderHer();
  void ApplyRangeIntensity();
  // An "Enemy" collider that touches her own body (not merely her range sphere).
  bool IsTouchingCreature(engine::Collider& other) const;
  bool ringFound_ = false;
};

}  // namespace ug
