#pragma once
// The base of the five towers. A tower stands on a placement spot, which drives its
// build, upgrade and sell sequences (BuildingStarted ... SellingCompleted); while it
// stands it reloads every frame and either fires bullets at one creature (targeting
// towers) or puts a status effect on every creature in range (area towers). Its numbers
// come from its tower record, changed by the lantern bonus while powered up and by
// mana boosts.
//
// The tower's object carries: this component, an Animator whose states mirror the
// placement's sequences (see the State* names), an AudioSource, and a child "Container"
// with the TowerContainer (meshes, materials, build particles), a collider and a body
// used only when the sold tower falls off the trunk, a child "BoostText" with the boost
// counter, and a child "Range" with the sphere trigger that reports creatures entering
// and leaving the range (a kinematic body on the tower lets it meet creatures without
// one, and delivers its reports to the tower).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Component.h"
#include "game/combat/CombatLevel.h"
#include "game/data/GDTower.h"
#include "game/level/LEHooks.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace ug {

class BoostTextSS;
class CombatCreature;
class GameAudio;
class LEManager;
class TowerContainer;
class WeaponSystem;

enum class TowerKind : int32_t { Peashooter = 0, Slow = 1, Cannon = 2, Poison = 3, Chain = 4 };

// The tower kind of a record id (its base code), or nullopt for an unknown id.
std::optional<TowerKind> TowerKindFromId(int32_t towerId);
// "Peashooter", "Slow", "Cannon", "Poison", "Chain".
const char* TowerKindName(TowerKind kind);

class TowerBase : public engine::Component, public engine::PhysicsListener, public LETowerHooks {
 public:
  // Animator states and the trigger parameters that enter them. The placement and the
  // HUD read the current state to know what the tower is doing.
  static constexpr const char* StateIdle = "Idle";  // hidden in the pool, or waiting
  static constexpr const char* StateBuilding = "Building";
  static constexpr const char* StateUpgrading = "Upgrading";
  static constexpr const char* StateReady = "Ready";
  static constexpr const char* StateSelling = "Selling";
  static constexpr const char* StateSold = "Sold";
  static constexpr const char* TriggerBuild = "Build";
  static constexpr const char* TriggerUpgrade = "Upgrade";
  static constexpr const char* TriggerReady = "Ready";
  static constexpr const char* TriggerSell = "Sell";
  static constexpr const char* TriggerSold = "Sold";
  static constexpr const char* TriggerFire = "Fire";
  // The registered animator controller every tower uses.
  static constexpr const char* AnimatorControllerName = "Tower";
  static void RegisterAnimatorController();

  static constexpr float AreaBoostSeconds = 5.0f;

  explicit TowerBase(TowerKind kind);
  TowerBase(const TowerBase& other);
  ~TowerBase() override;

  // The level's main camera, set by the level runner at level start; the tower writes
  // its facing value for the level badge from it.
  static engine::GameObject* GameCamera;

  // ---- set-up ----
  // Called by the pool when it preloads the tower: the tower fights in that runner's
  // level from then on.
  void InitByLEManager(LEManager* lem);
  // The level the tower fights in and lends to the bullets it fires (a test's own;
  // null: none). Without one the tower gets no bullets.
  void SetCombatLevel(CombatLevel* level) { combatLevel_ = level; }
  CombatLevel& Level() const { return combatLevel_ ? *combatLevel_ : CombatLevel::None(); }
  // The weapon system the battle formulas come from (default: the game's, found at Awake).
  void SetWeaponSystem(const WeaponSystem* ws) { wSystem = ws; }
  const WeaponSystem* GetWeaponSystem() const { return wSystem; }
  // The weapon system in force (one with no lanterns when there is none).
  const WeaponSystem& Weapons() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- what the placement calls ----
  virtual void BuildingStarted(const GDTowerItem& nextWD);
  virtual void BuildingCompleted();
  virtual void UpgradingStarted(const GDTowerItem& nextWD);
  virtual void UpgradingCompleted();
  virtual void SellingStarted();
  virtual void SellingCompleted();
  virtual void SetPowerUp(bool b);
  // One mana boost bought in the tower menu: one boosted shot (targeting towers) or five
  // more seconds of boosted effect (area towers).
  virtual void BoostTower() = 0;
  // A one-shot sound of the audio catalogue on the tower's source, at normal pitch.
  void PlayEffect(const char* key);
  // 0 plays "SFX_TowerBuild", 1 "SFX_TowerUpgrade", stretched over the build time.
  void PlayOnShot(int type);
  // The placement drops the upgrade target when selling starts.
  void ClearNextTowerData() { nextTowerData.reset(); }

  // ---- what the pool and the runner call ----
  void CreatureKilled(LECreatureHooks* cb) override;

  // ---- what the HUD and the tower menu read ----
  TowerKind Kind() const { return kind_; }
  // The current record, or null while the first build runs.
  const GDTowerItem* GetWeaponData() const { return thisTowerData ? &*thisTowerData : nullptr; }
  // The record being built or upgraded to, or null.
  const GDTowerItem* GetNextWeaponData() const { return nextTowerData ? &*nextTowerData : nullptr; }
  // Range with the lantern bonus when powered up; -1 without a record.
  float GetCurrentRange() const;
  int TowerLevel() const { return towerLevel; }
  bool HasPowerUp() const { return hasPowerUp; }
  // Boosted shots left (targeting towers) and seconds of boost left (area towers).
  int ManaBoostCount() const { return manaBoostCount; }
  float ManaBoostTimer() const { return manaBoostTimer; }
  virtual bool IsBoosted() const = 0;
  // Mana given back when the tower is sold: the current record's Sell (0 without one).
  float RefundValue() const { return thisTowerData ? thisTowerData->Sell : 0.0f; }
  // The animator state the tower is in (one of the State* names; "" without animator).
  std::string_view AnimatorState() const;

  // ---- firing cadence ----
  virtual bool IsReadyToFire() const;
  virtual void UpdateReloadTimer();
  virtual void ResetReloadTimer();
  float ReloadTimer() const { return reloadTimer; }
  // The tower's position and up direction (shots start there).
  engine::Vector3 Position() const;
  engine::Vector3 Up() const;

  // ---- range events (the range trigger reports creatures only) ----
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  virtual void OnCreatureEnterRange(CombatCreature* cb) = 0;
  virtual void OnCreatureExitRange(CombatCreature* cb) = 0;
  // Sets the range trigger's radius to half the given range.
  void SetRange(float rng);

  // ---- parts found at Awake (may be null in bare test objects) ----
  TowerContainer* Container = nullptr;
  BoostTextSS* BoostText = nullptr;
  engine::AudioSource* SoundSource = nullptr;
  // Where its sounds come from (given by its builder; not owned); null: it is silent.
  GameAudio* clipLibrary = nullptr;
  engine::SphereCollider* rangeCollider = nullptr;
  engine::Collider* towerCollider = nullptr;
  engine::Rigidbody* towerRigidbody = nullptr;
  engine::Animator* animator = nullptr;

 protected:
  // An empty list of the creatures in range with room for a full trunk, so creatures
  // entering the range in play never make it grow.
  static std::vector<CombatCreature*> RangeList() {
    std::vector<CombatCreature*> list;
    list.reserve(64);
    return list;
  }
  virtual void Attack() = 0;
  virtual void SetTowerLevel(int lvl);
  void PlayBuildOrUpgradeParticle(int lvl);
  void SetRangeTriggerEnabled(bool on);
  void SetFallingPhysics(bool falling);
  void ShowBoostValue(float value, bool bounce);
  void SetAnimatorTrigger(const char* trigger);
  // The common frame steps: reload and the level badge facing value. False when the
  // tower cannot act this frame (no record or no time passed).
  bool CommonUpdate();
  // The level badge's facing value from the class-wide camera.
  void UpdateFacing();
  float DeltaTime() const;

  TowerKind kind_;
  const WeaponSystem* wSystem = nullptr;
  LEManager* theManager = nullptr;
  RunnerCombatLevel runnerLevel_;
  CombatLevel* combatLevel_ = nullptr;
  std::optional<GDTowerItem> thisTowerData;
  std::optional<GDTowerItem> nextTowerData;
  int manaBoostCount = 0;
  float manaBoostTimer = 0;
  int towerLevel = 0;
  float reloadTimer = 0;
  bool hasPowerUp = false;
};

}  // namespace ug
