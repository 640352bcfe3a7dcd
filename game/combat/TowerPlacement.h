#pragma once
// One fixed spot on the trunk where a tower can stand. The spot is the only way a
// tower enters or leaves play: it runs the timed build, upgrade and sell sequences
// with their grow animation, hands the avatar's lantern power-up on to its tower
// and answers the tower rules' questions about its state. Mana is charged by the
// level's tower commands (LETowerRules), not here.
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/data/GDAnimCurve.h"
#include "game/level/LEHooks.h"
#include "game/level/LETowerRules.h"
#include "game/nav/CylinderGridPlacement.h"

namespace engine {
class GameObject;
class SphereCollider;
}  // namespace engine

namespace ug {

class TowerBase;
class LESpecificData;
struct AssetData_AnimCurveSet;
struct GDAssetAnimCurveData;
struct GDTowerItem;
struct LevelSceneSpot;

enum class TowerPlacementStatus : int32_t {
  Empty = 0,
  Ready = 1,
  Building = 2,
  Upgrading = 3,
  Selling = 4,
  Occupied = 5
};

// Physics layer of the spots' touch colliders (TowerAndLocator, mask 16384): the
// touch ray's default mask includes it.
inline constexpr int TowerPlacementLayer = 14;

// The build and upgrade grow curves (progress 0..1 -> scale factor): curves 0 and 1 of
// the sets "BuildTower" and "UpgradeTower" of a curve catalogue, straight from 0 to 1
// where it has none. They point into the catalogue, which outlives the level's spots.
struct TowerGrowCurves {
  const GDAnimCurve* buildXZ;
  const GDAnimCurve* buildY;
  const GDAnimCurve* upgradeXZ;
  const GDAnimCurve* upgradeY;

  static TowerGrowCurves From(const GDAssetAnimCurveData* curves);
};

class TowerPlacement : public engine::Component, public LESpotHooks, public CylinderGridPlacement {
 public:
  static constexpr const char* ClassName = "TowerPlacement";
  static constexpr float TouchRadius = 0.12f;
  static constexpr float SellTowerTime = 2.0f;

  // Turns a level scene's spot object into a placement: the component, its touch
  // collider on TowerPlacementLayer, and the visual child the grow-in event scales
  // (the spot's first child's first child). The level art dresses the spot later;
  // Start moves that dressing under the visual.
  static TowerPlacement* SetUpSpot(engine::GameObject& spot, const LevelSceneSpot& data);
  // Spot `spotIdx` of placement group `groupId` of the level, or null.
  static TowerPlacement* Find(const LESpecificData* data, int groupId, int spotIdx);
  // The object Find takes the placement of (the group's child), or null.
  static engine::GameObject* SpotObject(const LESpecificData* data, int groupId, int spotIdx);
  // The placement of a spot hooks pointer, or null.
  static TowerPlacement* From(LESpotHooks* spot);

  void Awake() override;
  void Start() override;
  // A copied spot points at its own collider and visual, and holds no tower.
  void RemapReferences(const engine::CloneContext& context) override;
  void Update() override;
  // One frame of the busy states (Update calls it with the frame time).
  void Step(float dt);

  // ---- operations ----
  // Starts building tower tb (from the level's tower pool) with record wd; nothing
  // when tb is null.
  void BuildTower(TowerBase* tb, const GDTowerItem& wd);
  // A tower of wd.PrefabKey from the level's pool, built here; false (logged) when
  // the spot is not empty or the pool has none. Charges nothing.
  bool BuildFromPool(const GDTowerItem& wd) override;
  // Starts upgrading the standing tower to record wd (the next level's).
  void UpgradeTower(const GDTowerItem& wd) override;
  // One boost for the standing tower.
  void BoostTower() override;
  // Starts selling the standing tower.
  void SellTower() override;

  // ---- spot hooks ----
  void OccupiedByAvatar(bool isOn) override;
  void BuildTower(LETowerHooks* tower, const GDTowerItem& wd) override;
  engine::Vector2 GetGridId() const override { return GridId; }
  engine::Vector3 GetSpotPosition() const override;
  engine::Vector3 GetSpotUp() const override;
  bool IsEmpty() const override { return status == TowerPlacementStatus::Empty; }
  void SetLanternPowerUp(bool b) override;
  bool HasPowerUp() const override { return hasLanternPowerUp; }
  void MarkAsMoveHere(bool isOn) override { hasMoveHere = isOn; }
  bool HasMoveHere() const override { return hasMoveHere; }
  engine::Collider* GetCollider() const override;

  // ---- what the tower menu reads ----
  bool IsReady() const override { return status == TowerPlacementStatus::Ready; }
  bool IsBusy() const { return !IsEmpty() && !IsReady(); }
  TowerPlacementStatus GetStatus() const { return status; }
  float GetProgressRatio() const { return statusCompletionRatio; }
  TowerBase* GetTower() const { return Tower; }
  // The standing tower's current record (null while its first build runs or when
  // the spot is empty).
  const GDTowerItem* GetTowerData() const override;
  // The record being built or upgraded to, or null.
  const GDTowerItem* GetPendingData() const;
  // The spot's visual (scaled by the grow-in event), or null.
  engine::GameObject* GetVisual() const { return visual; }
  // The grow curves of the host's catalogue, taken when the spot wakes.
  const TowerGrowCurves& GrowCurves() const { return grow_; }

  // ---- state ----
  TowerBase* Tower = nullptr;
  engine::SphereCollider* touchCollider = nullptr;
  TowerPlacementStatus status = TowerPlacementStatus::Empty;
  float statusTimer = 0;
  float statusCompletionRatio = 0;
  float busyTimer = 0;
  bool hasLanternPowerUp = false;
  bool hasMoveHere = false;

 private:
  void ScaleContainer(const GDAnimCurve& xz, const GDAnimCurve& y, float r);
  bool AvatarRangeCovers() const;
  void ReturnTowerToPool();

  engine::GameObject* visual = nullptr;
  TowerGrowCurves grow_ = TowerGrowCurves::From(nullptr);
};

}  // namespace ug
