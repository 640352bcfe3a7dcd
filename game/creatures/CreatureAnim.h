#pragma once
// Turns a creature's situation (walking at some speed, flinching from a light or a
// heavy hit, falling, shocked) into parameters of its animation controller. It never
// moves the creature: the pause after a hit is the creature's own.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace ug {

struct GDCreatureItem;

enum class AnimState : int32_t {
  None = 0,
  Walking = 1,
  HitLight = 2,
  HitHeavy = 3,
  Falling = 4,
  Shocking = 5
};

class CreatureAnim : public engine::Component {
 public:
  // Controller parameter and layer names.
  static constexpr const char* WalkSpeedParam = "WalkSpeed";
  static constexpr const char* HitSpeedParam = "HitSpeed";
  static constexpr const char* HitLightRatioParam = "HitLightRatio";
  static constexpr const char* HitHeavyRatioParam = "HitHeavyRatio";
  static constexpr const char* HitLayerName = "Hit";

  engine::Animator* theAnimator = nullptr;
  float HitLightAnimDuration = 0.5f;
  float HitHeavyAnimDuration = 1.0f;
  float hitLightAnimSpeed = 2.0f;
  float hitHeavyAnimSpeed = 1.0f;
  float HitLightAnimWeight = 0.5f;
  float HitHeavyAnimWeight = 1.0f;
  float HitLightWalkSpeed = 0.1f;
  float HitHeavyWalkSpeed = 0.0f;
  AnimState animState = AnimState::None;
  float timer = 0.0f;
  int hitLayerIdx = -1;

  // Hit timings from the creature record, then walking at speed 1.
  void InitFromData(const GDCreatureItem& gdci);
  // The core operation: a state already current changes nothing.
  void SetAnimState(AnimState state, float walkspeed);
  void Walking(float speed) { SetAnimState(AnimState::Walking, speed); }
  void HitLight() { SetAnimState(AnimState::HitLight, 1.0f); }
  void HitHeavy() { SetAnimState(AnimState::HitHeavy, 1.0f); }
  void Falling() { SetAnimState(AnimState::Falling, 1.0f); }
  void Shocking() { SetAnimState(AnimState::Shocking, 1.0f); }
  void Reset();
  // While walking, changes only the walk-cycle speed.
  void IfWalkingSetAnimSpeedOnly(float walkspeed);
  float GetHitRatio(bool light) const;
  AnimState GetAnimState() const { return animState; }

  void Start() override;
  void Update() override;
  // One rendered frame of `dt` seconds (Update runs it with the frame time).
  void StepFrame(float dt);

 private:
  void EnsureSetUp();
  bool setUp_ = false;
};

}  // namespace ug
