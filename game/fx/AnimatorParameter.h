#pragma once
// The animation controller parameter hashes the game sets, resolved from their names once.
#include <cstdint>

namespace ug {

struct AnimatorParameter {
  static const uint32_t AvatarMoveFoward;       // "Movement"
  static const uint32_t CreatureHit;            // "hit"
  static const uint32_t CreatureFall;           // "dead"
  static const uint32_t CreatureHitLight;       // "HitS"
  static const uint32_t CreatureHitHeavy;       // "HitL"
  static const uint32_t CreatureHitLightRatio;  // "HitLightRatio"
  static const uint32_t CreatureHitHeavyRatio;  // "HitHeavyRatio"
  static const uint32_t CreatureWalkSpeed;      // "WalkSpeed"
  static const uint32_t CreatureHitSpeed;       // "HitSpeed"
  static const uint32_t CutsceneAnimId;         // "AnimId"
  static const uint32_t SplashAnimSpeedMul;     // "SpeedMul"
  static const uint32_t RewardAnimType;         // "Type"
  static const uint32_t RewardAnimHoldTrigger;  // "HoldTrigger"
  static const uint32_t MMRewardAnimType;       // "MMRewardType"
  static const uint32_t MMRewardAnimTime;       // "MMRewardAnimTime"
};

}  // namespace ug
