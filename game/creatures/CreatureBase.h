#pragma once
// One enemy on the trunk. A wave takes it from the level's creature pool,
// initialises it on a creature path and lets it Go; it marches on the fixed step,
// takes damage and status effects from towers and bullets, and ends either defeated
// (it pays mana, falls off the trunk under physics and is counted as lost) or at the
// path's end (it damages the trunk and is counted as won). Then its wave hands it
// back to the pool, where the next wave initialises it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/combat/CombatCreature.h"
#include "game/creatures/CreatureMarchController4.h"
#include "game/data/GDCreature.h"
#include "game/data/GDTower.h"
#include "game/data/GDWeaponStruct.h"

namespace engine {
class AudioSource;
class Material;
class Renderer;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace ug {

class CreatureAnim;
class GameAudio;
class LEWaveIconHooks;
class LE_WaveBase;
class LEManager;
class WeaponSystem;
namespace Vantor {
struct VNTLinearSplineW;
}

enum class CreatureState : int32_t {
  NotReady = 0,
  Ready = 1,
  Active = 2,
  Losing = 3,
  Winning = 4,
  Finish = 5
};
enum class SpeedBoostState : int32_t { Normal = 0, Accelerate = 1, Decelerate = 2 };

// Physics layers of a creature on the trunk and of one falling off it.
namespace CreatureLayer {
inline constexpr int Creature = 9;
inline constexpr int FallingCreature = 17;
}  // namespace CreatureLayer

// Look variants of one creature model.
struct CreatureBaseVariant {
  struct VariantInfo {
    std::shared_ptr<engine::Material> material;
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
  };
  std::vector<VariantInfo> VariantList;
  std::vector<engine::Renderer*> RendererList;
  engine::GameObject* ObjectScaler = nullptr;
  // Dresses the model for the record's element (set by the builder when art is in use).
  std::function<void(int32_t elementalType)> ElementLook;
};

class CreatureBase;

// A creature and its squared distance from some point, for sorting by distance.
struct CreatureNDist {
  CreatureBase* creature = nullptr;
  float sqrDistance = 0.0f;
};

class CreatureBase : public engine::Component, public CombatCreature, public LEWaveCreatureHooks {
 public:
  static constexpr float HPSize_Min = 1.5f;
  static constexpr float HPSize_Max = 2.0f;
  static constexpr float PoisonDamageInterval = 1.0f;
  // Sound pacing: a walking creature steps every StepSoundInterval seconds, the whole
  // level at most once every StepSoundSpacing; hits sound at most every HitSoundGap.
  static constexpr float StepSoundInterval = 0.45f;
  static constexpr double StepSoundSpacing = 0.15;
  static constexpr float HitSoundGap = 0.3f;

  CreatureBase() = default;
  CreatureBase(const CreatureBase& other);
  ~CreatureBase() override = default;

  // ---- waves and the pool (LEWaveCreatureHooks) ----
  // Full set-up of a scripted wave: sideways line drawn from the mechanic numbers,
  // look variant, bar size and hit timings from the record.
  void InitialiseForWave(const GDCreatureItem& data, LE_WaveBase* wave,
                         const Vantor::VNTLinearSplineW* path) override;
  // Random waves: speed scaled and sideways line given by the wave.
  void InitialiseForWaveRandom(const GDCreatureItem& data, LE_WaveBase* wave, const Vantor::VNTLinearSplineW* path,
                               float speedMultiplier, float lateralOffset) override;
  // Shows the creature and starts its march.
  void Go() override;
  void SetHUDIcon(LEWaveIconHooks* icon) override { hudIcon2 = icon; }
  LEWaveIconHooks* GetHUDIcon() const { return hudIcon2; }
  LE_WaveBase* GetWave() const { return theWave; }
  // The level runner the creature plays for: given by the pool that made it (or by
  // its wave); a creature used without one is a wiring mistake.
  void SetRunner(LEManager* runner) { runner_ = runner; }
  LEManager* Runner() const { return runner_; }
  const std::string& GetIconSpriteKey() const { return theData.SpriteKey; }
  // The sprite catalogue's entry for the record's SpriteKey (the image path), or null.
  const std::string* GetIconSprite() const;
  void Reset();

  // ---- towers and bullets (CombatCreature) ----
  bool IsAlive() const override { return HP > 0.0f && state == CreatureState::Active; }
  bool IsShown() const override;
  engine::Vector3 Normal() const override;
  float GetTFOnPath() const override { return marchController.travelRatio; }
  void TakeDamage(const GDTowerItem& wd, bool isPoweredUp, bool isBoosted, bool applyHitAnim) override;
  void TakeSplashDamage(const GDTowerItem& wd, float damageScale, bool isPoweredUp, bool isBoosted,
                        const engine::Vector3& impactDir, bool applyHitAnim) override;
  void ApplyEffect_Shock(float duration) override;
  void ApplyEffect_Poison(const GDTowerItem& wd, GDWeaponStruct& ws) override;
  void ApplyEffect_Slow(const GDTowerItem& wd, GDWeaponStruct& ws) override;

  // ---- the runner (LECreatureHooks) ----
  const GDCreatureItem* GetCreatureData() const override { return hasData ? &theData : nullptr; }
  bool IsStateActive() const override { return state == CreatureState::Active; }
  engine::Vector3 GetPosition() const override { return Position(); }
  // Sets the health directly (the bar is not refreshed).
  void SetCurse(float hp) override { HP = hp; }

  // ---- queries ----
  CreatureState GetState() const { return state; }
  float GetMaxHP() const { return theData.HP; }
  float GetHP() const { return HP; }
  float GetHPRatio() const { return HPRatio; }
  engine::Vector3 Position() const;
  bool isSlowed() const { return slowEffectTimer > 0.0f; }
  bool isPoisoned() const { return poisonEffectTimer > 0.0f; }
  bool isShocked() const { return shockEffectTimer > 0.0f; }
  // Burst strength by how far along the path it is: later bursts are smaller.
  float GetSpeedBoostByDistanceTravelled() const;

  // ---- engine ----
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  // A copy's links to parts of the creature point into the copy.
  void RemapReferences(const engine::CloneContext& context) override;

  // ---- scene-set parts (builders fill them; Awake finds what is missing) ----
  float LosingTimer = 2.5f;
  engine::Renderer* healthBarRender = nullptr;
  engine::GameObject* healthBarObject = nullptr;
  CreatureAnim* theCreatureAnim = nullptr;
  CreatureBaseVariant CreatureVariant;
  // The object the shock wobble scales (the creature's own when null).
  engine::GameObject* ShockScaleTarget = nullptr;
  engine::SphereCollider* theCollider = nullptr;
  engine::Rigidbody* theRigidBody = nullptr;
  engine::AudioSource* audioSource = nullptr;
  // Where its sounds come from (given by its builder, which reads them at set-up; not
  // owned); null: it is silent.
  GameAudio* clipLibrary = nullptr;

  // ---- state (public for the abilities, the boss and tests) ----
  CreatureState state = CreatureState::NotReady;
  float timer = 0.0f;
  GDCreatureItem theData;
  static constexpr size_t RecordNameRoom = 63;  // characters kept for each name in theData
  bool hasData = false;
  LE_WaveBase* theWave = nullptr;
  float HP = 0.0f;
  float HPRatio = 1.0f;
  float MySpeed = 0.0f;
  float speedBoost = 1.0f;
  float speedBoostCDT = 0.0f;
  SpeedBoostState speedBoostState = SpeedBoostState::Normal;
  float pauseMoveDuration = 0.0f;
  float slowEffectTimer = 0.0f, slowEffectStrength = 0.0f;
  GDTowerItem slowTowerData;
  const GDWeaponStruct* slowWeaponData = nullptr;
  float poisonEffectTimer = 0.0f, poisonEffectStrength = 0.0f;
  float poisonDamageTimer = 0.0f;
  GDTowerItem poisonTowerData;
  const GDWeaponStruct* poisonWeaponData = nullptr;
  float shockEffectTimer = 0.0f;
  int shockSizeToggle = 0;
  float hpBarSizeTimer = 0.0f;
  float fallTime = 0.0f;
  CreatureMarchController4 marchController;
  LEWaveIconHooks* hudIcon2 = nullptr;
  // Bar state as last shown (the bar's material mirrors these).
  float shownHealthRatio = 1.0f;
  float shownBarSize = HPSize_Min;
  bool shownSlowed = false, shownPoisoned = false, barVisible = false;

  // ---- operations the abilities and the boss refine ----
  virtual void Update_Ability();
  virtual void ApplyHitAnimation(float damage);
  // Takes health off (never below 0) and tallies it; never defeats. Returns the
  // health actually lost.
  virtual float TakeDamageInternal(float damage, const GDTowerItem& fromTowerData, bool showDamageReceive);

  void SetState(CreatureState s);
  void EnablePhysics(bool on);
  void ApplyVariant(int vId);
  void PrepareToFall();
  // One fixed step of `step` seconds (FixedUpdate runs it with the clock's step).
  void StepCreature(float step);
  // One rendered frame of `dt` seconds: bar pulse and the shock wobble.
  void StepFrame(float dt);
  // The level's mechanic random number in min..max.
  float AbilityRandom(float min, float max);
  // Length of the fixed step being run (Update_Ability reads it).
  float currentStep = 0.02f;

 protected:
  // The mechanic random number of the level in min..max (the runner's generator).
  float MechanicRandom(float min, float max);
  // The lanterns' weapon system of the runner's engine (none: no lantern bonus).
  const WeaponSystem& Weapons() const;
  void Defeated(const engine::Vector3& launchDir, float launchSpeed);
  // The knock, or the ability's own response, after a blast it survived.
  void SplashResponse(const engine::Vector3& impactDir, float damageScale);
  void UpdateSlowAndPoison(float step);
  void UpdateHealthBar();
  // The bar material's health ratio and effect marks, set only when one of them
  // changes (a slow tower's hits show the same ones many times a second).
  void WriteBar(float ratio, bool slowed, bool poisoned);
  void SetBarVisible(bool on);
  void SetBarSize(float size);
  void SetModelScale(const engine::Vector3& s);
  void MarkerSetTFX(float tf);
  void MarkerWinning();
  void MarkerLosing();
  void AddManaText(float mana);
  void AddDamageText(float amount);
  // A one-shot of the audio catalogue on the creature's source, skipped while the
  // previous one is less than `minGap` seconds of play ago.
  void PlaySound(const std::string& key, float volumeScale, float minGap);

 private:
  // What WriteBar last set, and on which material (the bar renderer's own).
  const engine::Material* barMaterial_ = nullptr;
  uint32_t barRatioBits_ = 0;
  bool barSlowed_ = false, barPoisoned_ = false;
  LEManager* runner_ = nullptr;
  float soundCooldown_ = 0.0f;
  float stepSoundTimer_ = 0.0f;
};

}  // namespace ug
