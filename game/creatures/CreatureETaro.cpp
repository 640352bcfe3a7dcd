/*
 * Runs the boss as a small state machine, with the behaviour picked by theData.Ability1.
 * InitialiseForWave fetches the material and enters Stage1; there TakeDamageInternal adds up
 * damage until a share of theData.HP is passed and Stage2 begins. From then on Update_Ability
 * counts speedBoostCDT down through the later stages and back to Stage1, setting speedBoost on the
 * way. Looks are written to eTaroData first and reach the shader through SendToMaterial, so a
 * changed field shows nothing until that call.
 */
#include "game/creatures/CreatureETaro.h"

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioKeys.h"
#include "game/data/GDTypes.h"

namespace ug {

// If Ability1 matches neither this nor IsV2, no stage logic runs; hits still throw blobs, in the
// sizes of the second behaviour.
bool CreatureETaro::IsV1() const {
  return theData.Ability1 == static_cast<int32_t>(CreatureAbility::eTaroV1);
}
bool CreatureETaro::IsV2() const {
  return theData.Ability1 == static_cast<int32_t>(CreatureAbility::eTaroV2);
}

void CreatureETaro::Awake() {
  CreatureBase::Awake();
  if (!SplashBlob) {
    SplashBlob = GetComponentInChildren<engine::ParticleSystem>(true);
  }
}

void CreatureETaro::RemapReferences(const engine::CloneContext& context) {
  CreatureBase::RemapReferences(context);
  // The copy constructor copies the source's pointer, so a clone must swap it for its own particle
  // system or its hits would spray from the source object.
  SplashBlob = context.Map(SplashBlob);
}

void CreatureETaro::InitialiseForWave(const GDCreatureItem& data, LE_WaveBase* wave,
                                      const Vantor::VNTLinearSplineW* path) {
  CreatureBase::InitialiseForWave(data, wave, path);
  // Cleared first so that a creature without a renderer ends up with no material instead of one
  // kept from an earlier wave.
  eTaroData.mat = nullptr;
  if (!CreatureVariant.RendererList.empty() && CreatureVariant.RendererList.front()) {
    eTaroData.mat = CreatureVariant.RendererList.front()->material();
  }
  eTaroData.dmgTaken = 0.0f;
  eTaroState = ETaroState::Stage1;
  if (IsV1()) {
    eTaroData.rippleSize = 1.0f;
    eTaroData.rippleSpeed = 0.0f;
    eTaroData.growSize = eTaroV1_MaxSize;
    eTaroData.pulse = 0.1f;
    eTaroData.intensity = 1.0f;
    SendToMaterial();
  } else if (IsV2()) {
    SetStage1LookV2();
  }
}

void CreatureETaro::SetStage1LookV2() {
  eTaroData.rippleSize = 1.0f;
  eTaroData.rippleSpeed = 0.1f;
  eTaroData.growSize = 1.0f;
  eTaroData.pulse = 1.0f;
  eTaroData.intensity = 0.0f;
  SendToMaterial();
}

// Does nothing without a material, so the stage code can call it without checking and still run
// its timing and speed changes.
void CreatureETaro::SendToMaterial() {
  engine::Material* m = eTaroData.mat;
  if (!m) {
    return;
  }
  m->SetFloat("_RippleOffset", eTaroData.rippleSize);
  m->SetFloat("_RippleSpeed", eTaroData.rippleSpeed);
  m->SetFloat("_Grow", eTaroData.growSize);
  m->SetFloat("_PulsePower", eTaroData.pulse);
  m->SetFloat("_Emissive_Intensity", eTaroData.intensity);
}

// ---------------------------------------------------------------- steps

void CreatureETaro::Update_Ability() {
  CreatureBase::Update_Ability();
  const ETaroState before = eTaroState;
  if (IsV1()) {
    StepV1(currentStep);
  } else if (IsV2()) {
    StepV2(currentStep);
  }
  // Each stage the boss enters has its own growl.
  if (eTaroState != before) {
    // Sound stages count from 1 while the enum starts at 0: Stage3 has value 2 and asks for
    // BossStage(3).
    PlaySound(AudioKeys::BossStage(static_cast<int>(eTaroState) + 1), 1.0f, 0.0f);
  }
}

void CreatureETaro::StepV1(float step) {
  switch (eTaroState) {
    case ETaroState::Stage1:
      speedBoostCDT -= step;
      break;
    case ETaroState::Stage2:  // standing still, regrowing from nothing
      speedBoostCDT -= step;
      if (speedBoostCDT <= 0.0f) {
        eTaroState = ETaroState::Stage3;
      } else {
        // Grows linearly from 0 to 8 as the 2 second countdown runs out: with 1 second left it is
        // 8 - 1 * 0.5 * 8 = 4.
        eTaroData.growSize = eTaroV1_MaxSize - speedBoostCDT * eTaroV1_CDT_Stage2R * eTaroV1_MaxSize;
        SendToMaterial();
      }
      break;
    case ETaroState::Stage3:
      // Stage3 lasts a single step. It lifts the standstill set in TakeDamageInternal and sets the
      // exact full size, which the last Stage2 step falls just short of.
      eTaroState = ETaroState::Stage1;
      speedBoost = 1.0f;
      eTaroData.growSize = eTaroV1_MaxSize;
      SendToMaterial();
      break;
    default:
      // Stage4 and Stage5 belong to the second behaviour, so landing here falls back to the start
      // of the cycle.
      eTaroState = ETaroState::Stage1;
      break;
  }
}

// Stage1 has no timer here; only damage ends it. In the other stages r runs from 0 to 1 as the
// countdown empties, and each look starts where the previous stage's ended.
void CreatureETaro::StepV2(float step) {
  if (eTaroState == ETaroState::Stage1) {
    return;
  }
  speedBoostCDT -= step;
  const bool ended = speedBoostCDT <= 0.0f;
  const float cdt = speedBoostCDT;
  switch (eTaroState) {
    case ETaroState::Stage2: {  // from creeping forward to backing off
      // An ended stage returns before SendToMaterial, so the last look stays up for one more step.
      // Time overshot is dropped, since the next stage starts with its full countdown.
      if (ended) {
        eTaroState = ETaroState::Stage3;
        speedBoostCDT = eTaroV2_CDT_Stage3;
        return;
      }
      const float r = 1.0f - cdt * eTaroV2_CDT_Stage2R;
      // The countdown ratio falls from 1 to 0, so the speed slides from 0.1 to -0.9. With 1 second
      // left it is -0.4, and r is 0.5, giving size 1.5 and intensity 20.
      speedBoost = engine::Mathf::Lerp(-0.9f, 0.1f, engine::Mathf::Clamp01(cdt * eTaroV2_CDT_Stage2R));
      eTaroData.rippleSize = 1.0f + r;
      eTaroData.rippleSpeed = 0.5f;
      eTaroData.growSize = 1.0f + r;
      eTaroData.pulse = 1.0f;
      eTaroData.intensity = 40.0f * r;
      break;
    }
    case ETaroState::Stage3: {  // swinging round to a charge
      if (ended) {
        eTaroState = ETaroState::Stage4;
        speedBoostCDT = eTaroV2_CDT_Stage4;
        return;
      }
      const float r = 1.0f - cdt * eTaroV2_CDT_Stage3R;
      // Blends from the current speedBoost rather than a fixed start, so the steps compound and
      // the curve depends on step length. With 2 of 4 seconds left, a speed of 0.5 moves halfway
      // to 2.5 and becomes 1.5.
      speedBoost = engine::Mathf::Lerp(eTaroV1_MaxSpeedBoost, speedBoost,
                                       engine::Mathf::Clamp01(cdt * eTaroV2_CDT_Stage3R));
      eTaroData.rippleSize = 2.0f - r;
      eTaroData.rippleSpeed = 0.5f;
      eTaroData.growSize = 2.0f - r;
      eTaroData.pulse = 1.0f;
      eTaroData.intensity = 40.0f - 40.0f * r;
      break;
    }
    case ETaroState::Stage4: {  // braking
      if (ended) {
        eTaroState = ETaroState::Stage5;
        speedBoostCDT = eTaroV2_CDT_Stage5;
        return;
      }
      const float r = 1.0f - cdt * eTaroV2_CDT_Stage4R;
      // Falls evenly from 2.5 to 0 over 2 seconds, 1.25 at the midpoint, while the size shrinks
      // from 1 to 0.
      speedBoost =
          engine::Mathf::Lerp(0.0f, eTaroV1_MaxSpeedBoost, engine::Mathf::Clamp01(cdt * eTaroV2_CDT_Stage4R));
      eTaroData.rippleSize = 1.0f;
      eTaroData.rippleSpeed = 0.5f;
      eTaroData.growSize = 1.0f - r;
      eTaroData.pulse = 1.0f;
      eTaroData.intensity = 0.0f;
      break;
    }
    case ETaroState::Stage5: {  // resting
      if (ended) {
        eTaroState = ETaroState::Stage1;
        speedBoost = 1.0f;
        SetStage1LookV2();
        return;
      }
      const float r = 1.0f - cdt * eTaroV2_CDT_Stage5R;
      speedBoost = 0.0f;
      eTaroData.rippleSize = 1.0f;
      eTaroData.rippleSpeed = 0.1f;
      // Regrows from the 0 that Stage4 ended on, back to the size of 1 that SetStage1LookV2 sets:
      // halfway, at 1.5 seconds, it is 0.5.
      eTaroData.growSize = r;
      eTaroData.pulse = 1.0f;
      eTaroData.intensity = 0.0f;
      break;
    }
    case ETaroState::Stage1:
      break;
  }
  SendToMaterial();
}

// ---------------------------------------------------------------- hits

void CreatureETaro::ApplyHitAnimation(float damage) {
  // Behaviour 2 is not interrupted while backing off or charging.
  if (IsV2() && HP > 0.0f && (eTaroState == ETaroState::Stage2 || eTaroState == ETaroState::Stage3)) {
    return;
  }
  CreatureBase::ApplyHitAnimation(damage);
}

float CreatureETaro::TakeDamageInternal(float damage, const GDTowerItem& fromTowerData,
                                        bool showDamageReceive) {
  // The stage totals use the amount the base returns, not the raw damage passed in. Damage taken
  // outside Stage1 does not count towards the next change.
  const float h = CreatureBase::TakeDamageInternal(damage, fromTowerData, showDamageReceive);
  if (IsV1() && eTaroState == ETaroState::Stage1) {
    eTaroData.dmgTaken += h;
    const float limit = theData.HP * 0.1f;
    if (eTaroData.dmgTaken <= limit) {
      // With 1000 HP the limit is 100, so 50 damage gives f = 0.5, size 4 and speed 0.85. The zero
      // check avoids dividing by a zero limit.
      const float f = limit > 0.0f ? eTaroData.dmgTaken / limit : 1.0f;
      eTaroData.growSize = engine::Mathf::Lerp(eTaroV1_MaxSize, eTaroV1_MinSize, f);
      speedBoost = engine::Mathf::Lerp(1.0f, 0.7f, f);
      speedBoostCDT = 0.0f;
      SendToMaterial();
    } else {
      // No look is sent here; the next StepV1 starts regrowth from near 0, which is also where the
      // shrinking ends at the limit.
      eTaroState = ETaroState::Stage2;
      eTaroData.dmgTaken = 0.0f;
      speedBoost = 0.0f;
      speedBoostCDT = eTaroV1_CDT_Stage2;
    }
  } else if (IsV2() && eTaroState == ETaroState::Stage1) {
    eTaroData.dmgTaken += h;
    // Half the share the first behaviour needs. speedBoost is left alone because StepV2 sets it
    // from the next step on.
    if (eTaroData.dmgTaken > theData.HP * 0.05f) {
      eTaroState = ETaroState::Stage2;
      eTaroData.dmgTaken = 0.0f;
      speedBoostCDT = eTaroV2_CDT_Stage2;
    }
  }
  ThrowBlobs(damage, fromTowerData);
  return h;
}

// Blob size follows the damage passed in, before whatever the base made of it, with 100 as the
// border between small and large. Towers with splash throw several blobs, others one.
void CreatureETaro::ThrowBlobs(float damage, const GDTowerItem& fromTowerData) {
  if (!SplashBlob) {
    return;
  }
  const bool v1 = IsV1();
  float size;
  if (damage < 100.0f) {
    size = v1 ? engine::Random::Range(0.1f, 0.2f) : 0.1f;
  } else {
    size = v1 ? engine::Random::Range(0.3f, 0.5f) : engine::Random::Range(0.2f, 0.3f);
  }
  SplashBlob->startSize = size;
  SplashBlob->Emit(fromTowerData.Splash > 0.0f ? engine::Random::Range(3, 6) : 1);
}

}  // namespace ug
