// The abilities named by a creature record: speed bursts, blast responses and the
// back-up-and-dash rhythm. They act only through speedBoost, its countdown and
// state, and the knock operations of the march. (The damage cap lives in the weapon
// system's damage modifier; the boss's own behaviour in CreatureETaro.)
#include <algorithm>

#include "engine/core/Maths.h"

#include "game/creatures/CreatureBase.h"
#include "game/data/GDTypes.h"

namespace ug {

namespace {

void StepRandomSpeedBoost(CreatureBase& c, float step, float v) {
  c.speedBoostCDT -= step;
  switch (c.speedBoostState) {
    case SpeedBoostState::Normal:
      if (c.speedBoostCDT <= 0.0f) {
        c.speedBoostCDT = c.AbilityRandom(1.0f, v + 1.0f);
        c.speedBoostState = SpeedBoostState::Accelerate;
      }
      break;
    case SpeedBoostState::Accelerate:
      if (c.speedBoostCDT > 0.0f) {
        c.speedBoost = std::clamp(c.speedBoost + 2.0f * step, 1.0f, 2.5f);
      } else {
        c.speedBoostCDT = c.AbilityRandom(1.0f, 2.0f);
        c.speedBoostState = SpeedBoostState::Decelerate;
      }
      break;
    case SpeedBoostState::Decelerate:
      if (c.speedBoostCDT > 0.0f) {
        c.speedBoost = std::clamp(c.speedBoost - step, 1.0f, 2.0f);
      } else {
        c.speedBoostCDT = c.AbilityRandom(2.0f, 4.0f);
        c.speedBoostState = SpeedBoostState::Normal;
        c.speedBoost = 1.0f;
      }
      break;
  }
}

// Bursts started by a blast end when their countdown runs out.
void StepSplashBurst(CreatureBase& c, float step) {
  if (c.speedBoostState != SpeedBoostState::Accelerate) {
    return;
  }
  c.speedBoostCDT -= step;
  if (c.speedBoostCDT <= 0.0f) {
    c.speedBoostState = SpeedBoostState::Normal;
    c.speedBoost = 1.0f;
    c.speedBoostCDT = 0.0f;
  }
}

void StepChargeNDash(CreatureBase& c, float step, float v) {
  c.speedBoostCDT -= step;
  switch (c.speedBoostState) {
    case SpeedBoostState::Normal:
      if (c.speedBoostCDT <= 0.0f) {
        c.speedBoostCDT = c.AbilityRandom(0.5f, 1.0f);
        // Near the goal it never starts a new charge.
        if (c.marchController.travelRatio < 0.9f) {
          c.speedBoostState = SpeedBoostState::Accelerate;
          c.speedBoost = 1.0f;
        }
      }
      break;
    case SpeedBoostState::Accelerate:  // backing up, slower as the countdown runs out
      if (c.speedBoostCDT > 0.0f) {
        c.speedBoost = engine::Mathf::Lerp(-0.1f, -1.0f, c.speedBoostCDT);
      } else {
        c.speedBoostCDT = c.AbilityRandom(0.5f, 1.5f);
        c.speedBoostState = SpeedBoostState::Decelerate;
      }
      break;
    case SpeedBoostState::Decelerate:  // the dash, easing back to normal speed
      if (c.speedBoostCDT > 0.0f) {
        c.speedBoost = engine::Mathf::Lerp(1.0f, v, c.speedBoostCDT);
      } else {
        c.speedBoostCDT = c.AbilityRandom(2.0f, 4.0f);
        c.speedBoostState = SpeedBoostState::Normal;
        c.speedBoost = 1.0f;
      }
      break;
  }
}

}  // namespace

float CreatureBase::AbilityRandom(float min, float max) {
  return MechanicRandom(min, max);
}

float CreatureBase::GetSpeedBoostByDistanceTravelled() const {
  const float r = marchController.travelRatio;
  if (r <= 0.7f) {
    return 1.7f;
  }
  if (r <= 0.85f) {
    return 1.4f;
  }
  return 1.1f;
}

void CreatureBase::Update_Ability() {
  const float step = currentStep;
  const float v = theData.Ability1Value;
  switch (static_cast<CreatureAbility>(theData.Ability1)) {
    case CreatureAbility::RandomSpeedBoost:
      StepRandomSpeedBoost(*this, step, v);
      break;
    case CreatureAbility::SpeedBoostOnSplash:
    case CreatureAbility::BounceNSpeedUpOnSplash:
    case CreatureAbility::JumpForwardOnSplash:
      StepSplashBurst(*this, step);
      break;
    case CreatureAbility::ChargeNDash:
      StepChargeNDash(*this, step, v);
      break;
    default:
      break;
  }
}

void CreatureBase::SplashResponse(const engine::Vector3& impactDir, float damageScale) {
  float massScale = theData.ImpactForceMultiplier * MechanicRandom(0.7f, 1.0f);
  if (isSlowed()) {
    massScale *= 0.75f;
  }
  const float v = theData.Ability1Value;
  switch (static_cast<CreatureAbility>(theData.Ability1)) {
    case CreatureAbility::BounceNSpeedUpOnSplash:
      speedBoost = GetSpeedBoostByDistanceTravelled();
      speedBoostCDT = MechanicRandom(v, v + 1.0f);
      speedBoostState = SpeedBoostState::Accelerate;
      marchController.ApplyBounceBack(0.8f, MechanicRandom(-0.2f, 0.2f));
      return;
    case CreatureAbility::JumpForwardOnSplash:
      speedBoost = GetSpeedBoostByDistanceTravelled();
      speedBoostCDT = MechanicRandom(v, v + 1.0f);
      speedBoostState = SpeedBoostState::Accelerate;
      marchController.ApplyJumpForward(0.8f, MechanicRandom(-0.2f, 0.2f));
      return;
    case CreatureAbility::SpeedBoostOnSplash:
      // A blast during a burst knocks it half as far; the burst restarts.
      if (speedBoostState == SpeedBoostState::Accelerate) {
        massScale *= 0.5f;
      }
      speedBoost = GetSpeedBoostByDistanceTravelled();
      speedBoostCDT = MechanicRandom(v - 0.5f, v + 0.5f);
      speedBoostState = SpeedBoostState::Accelerate;
      break;
    default:
      break;
  }
  marchController.ApplyForce(impactDir, damageScale, massScale, transform());
}

}  // namespace ug
