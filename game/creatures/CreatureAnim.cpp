/*
 * Drives an Animator from a small state machine held in animState and timer. State changes go
 * through SetAnimState, which restarts the timer and writes the controller parameters. StepFrame
 * advances the timer during a hit, passes its ratio on and goes back to walking when the time is
 * up; the other states last until a caller changes them.
 */
#include "game/creatures/CreatureAnim.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDCreature.h"

namespace ug {

namespace {

// A duration of 0.5 seconds gives speed 2; zero or less gives 0 instead of a division by zero.
float SafeSpeed(float duration) {
  return duration > 0.0f ? 1.0f / duration : 0.0f;
}

}  // namespace

// Runs once, from Start or the first StepFrame, whichever comes first. An animator or layer index
// that is already set is kept.
void CreatureAnim::EnsureSetUp() {
  if (setUp_) {
    return;
  }
  setUp_ = true;
  if (!theAnimator) {
    theAnimator = GetComponent<engine::Animator>();
  }
  if (theAnimator && hitLayerIdx < 0) {
    hitLayerIdx = theAnimator->GetLayerIndex(HitLayerName);
  }
  hitLightAnimSpeed = SafeSpeed(HitLightAnimDuration);
  hitHeavyAnimSpeed = SafeSpeed(HitHeavyAnimDuration);
}

void CreatureAnim::Start() {
  EnsureSetUp();
}

void CreatureAnim::InitFromData(const GDCreatureItem& gdci) {
  HitLightAnimDuration = gdci.HitDurationLite;
  HitHeavyAnimDuration = gdci.HitDurationHard;
  hitLightAnimSpeed = SafeSpeed(HitLightAnimDuration);
  hitHeavyAnimSpeed = SafeSpeed(HitHeavyAnimDuration);
  // Cleared here as well because SetAnimState returns early when the creature is already walking.
  timer = 0.0f;
  SetAnimState(AnimState::Walking, 1.0f);
}

void CreatureAnim::Reset() {
  timer = 0.0f;
  SetAnimState(AnimState::Walking, 1.0f);
}

// The early return also ignores a new walkspeed, which is what IfWalkingSetAnimSpeedOnly is for,
// and a second hit of the same kind does not restart the timer. Only Walking uses walkspeed; the
// other states set their own.
void CreatureAnim::SetAnimState(AnimState state, float walkspeed) {
  if (state == animState) {
    return;
  }
  const AnimState old = animState;
  animState = state;
  timer = 0.0f;
  // An inactive creature remembers the state; its controller is left alone.
  if (!gameObject().activeInHierarchy()) {
    return;
  }
  if (!theAnimator) {
    theAnimator = GetComponent<engine::Animator>();
  }
  if (!theAnimator) {
    return;
  }
  if (hitLayerIdx < 0) {
    hitLayerIdx = theAnimator->GetLayerIndex(HitLayerName);
  }
  switch (state) {
    case AnimState::Walking:
      theAnimator->SetFloat(WalkSpeedParam, walkspeed);
      break;
    case AnimState::HitLight:
      theAnimator->SetFloat(WalkSpeedParam, HitLightWalkSpeed);
      theAnimator->SetFloat(HitSpeedParam, hitLightAnimSpeed);
      if (hitLayerIdx >= 0) {
        theAnimator->SetLayerWeight(hitLayerIdx, HitLightAnimWeight);
      }
      break;
    case AnimState::HitHeavy:
      theAnimator->SetFloat(WalkSpeedParam, HitHeavyWalkSpeed);
      theAnimator->SetFloat(HitSpeedParam, hitHeavyAnimSpeed);
      if (hitLayerIdx >= 0) {
        theAnimator->SetLayerWeight(hitLayerIdx, HitHeavyAnimWeight);
      }
      break;
    case AnimState::Falling:
      theAnimator->SetFloat(WalkSpeedParam, 0.5f);
      break;
    case AnimState::Shocking:
      theAnimator->SetFloat(WalkSpeedParam, 0.0f);
      break;
    case AnimState::None:
      break;
  }
  // Leaving a hit clears its ratio, while the layer weight stays as the hit set it.
  if (old == AnimState::HitHeavy) {
    theAnimator->SetFloat(HitHeavyRatioParam, 0.0f);
  }
  if (old == AnimState::HitLight) {
    theAnimator->SetFloat(HitLightRatioParam, 0.0f);
  }
}

void CreatureAnim::IfWalkingSetAnimSpeedOnly(float walkspeed) {
  if (animState != AnimState::Walking) {
    return;
  }
  if (!theAnimator) {
    theAnimator = GetComponent<engine::Animator>();
  }
  if (theAnimator) {
    // Every creature, every step: the name is hashed once.
    static const uint32_t walkSpeed = engine::Animator::StringToHash(WalkSpeedParam);
    theAnimator->SetFloat(walkSpeed, walkspeed, WalkSpeedParam);
  }
}

float CreatureAnim::GetHitRatio(bool light) const {
  const float d = light ? HitLightAnimDuration : HitHeavyAnimDuration;
  return d > 0.0f ? timer / d : 1.0f;
}

void CreatureAnim::Update() {
  StepFrame(engine::Time::deltaTime());
}

void CreatureAnim::StepFrame(float dt) {
  EnsureSetUp();
  const bool light = animState == AnimState::HitLight;
  if (!light && animState != AnimState::HitHeavy) {
    return;
  }
  timer += dt;
  const float duration = light ? HitLightAnimDuration : HitHeavyAnimDuration;
  if (theAnimator) {
    theAnimator->SetFloat(light ? HitLightRatioParam : HitHeavyRatioParam,
                          duration > 0.0f ? timer / duration : 1.0f);
  }
  // This comes after the ratio is written, so the reset to 0 in SetAnimState is what remains for
  // an active creature.
  if (timer > duration) {
    SetAnimState(AnimState::Walking, 1.0f);
  }
}

}  // namespace ug
