#pragma once
// The boss creature. Behaviour 1 shrinks and slows as it takes damage, then stops to
// regrow; behaviour 2 backs off, charges, brakes and rests once it has been hurt
// enough. Both throw blobs when hit and shrug off shock. Its look is driven through
// its own material instance.
#include <cstdint>

#include "game/creatures/CreatureBase.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace ug {

enum class ETaroState : int32_t { Stage1 = 0, Stage2 = 1, Stage3 = 2, Stage4 = 3, Stage5 = 4 };

struct eTaroDataStruct {
  engine::Material* mat = nullptr;
  float rippleSize = 1.0f;
  float rippleSpeed = 0.1f;
  float growSize = 1.0f;
  float pulse = 1.0f;
  float intensity = 0.0f;
  float dmgTaken = 0.0f;
};

class CreatureETaro : public CreatureBase {
 public:
  static constexpr float eTaroV1_CDT_Stage2 = 2.0f, eTaroV1_CDT_Stage2R = 0.5f;
  static constexpr float eTaroV1_CDT_Stage3 = 2.0f, eTaroV1_CDT_Stage3R = 0.5f;
  static constexpr float eTaroV1_MaxSize = 8.0f, eTaroV1_MinSize = 0.0f;
  static constexpr float eTaroV1_MaxSpeedBoost = 2.5f;
  static constexpr float eTaroV2_CDT_Stage2 = 2.0f, eTaroV2_CDT_Stage2R = 0.5f;
  static constexpr float eTaroV2_CDT_Stage3 = 4.0f, eTaroV2_CDT_Stage3R = 0.25f;
  static constexpr float eTaroV2_CDT_Stage4 = 2.0f, eTaroV2_CDT_Stage4R = 0.5f;
  static constexpr float eTaroV2_CDT_Stage5 = 3.0f, eTaroV2_CDT_Stage5R = 1.0f / 3.0f;

  CreatureETaro() = default;
  CreatureETaro(const CreatureETaro& other) : CreatureBase(other), SplashBlob(other.SplashBlob) {}

  void InitialiseForWave(const GDCreatureItem& data, LE_WaveBase* wave,
                         const Vantor::VNTLinearSplineW* path) override;
  void Update_Ability() override;
  void ApplyHitAnimation(float damage) override;
  float TakeDamageInternal(float damage, const GDTowerItem& fromTowerData, bool showDamageReceive) override;
  // The boss is immune to shock.
  void ApplyEffect_Shock(float duration) override { (void)duration; }
  void Awake() override;
  void RemapReferences(const engine::CloneContext& context) override;

  ETaroState GetETaroState() const { return eTaroState; }

  engine::ParticleSystem* SplashBlob = nullptr;
  eTaroDataStruct eTaroData;
  ETaroState eTaroState = ETaroState::Stage1;

 private:
  bool IsV1() const;
  bool IsV2() const;
  void SetStage1LookV2();
  void SendToMaterial();
  void ThrowBlobs(float damage, const GDTowerItem& fromTowerData);
  void StepV1(float step);
  void StepV2(float step);
};

}  // namespace ug
