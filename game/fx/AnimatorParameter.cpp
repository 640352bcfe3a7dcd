/*
 * Turns animator parameter names into hashes once, at static initialisation, so callers can pass
 * an integer instead of a string. Unless the hash is computed at compile time, static initialisers
 * in other source files cannot count on these values, because C++ does not order initialisation
 * between them.
 */
#include "game/fx/AnimatorParameter.h"

#include "engine/anim/Animator.h"

namespace ug {

using engine::Animator;

const uint32_t AnimatorParameter::AvatarMoveFoward = Animator::StringToHash("Movement");
const uint32_t AnimatorParameter::CreatureHit = Animator::StringToHash("hit");
// The string, not the constant's name, is what gets hashed, and the two often differ, as here;
// renaming the constant is harmless, changing the text is not.
const uint32_t AnimatorParameter::CreatureFall = Animator::StringToHash("dead");
const uint32_t AnimatorParameter::CreatureHitLight = Animator::StringToHash("HitS");
const uint32_t AnimatorParameter::CreatureHitHeavy = Animator::StringToHash("HitL");
const uint32_t AnimatorParameter::CreatureHitLightRatio = Animator::StringToHash("HitLightRatio");
const uint32_t AnimatorParameter::CreatureHitHeavyRatio = Animator::StringToHash("HitHeavyRatio");
const uint32_t AnimatorParameter::CreatureWalkSpeed = Animator::StringToHash("WalkSpeed");
const uint32_t AnimatorParameter::CreatureHitSpeed = Animator::StringToHash("HitSpeed");
const uint32_t AnimatorParameter::CutsceneAnimId = Animator::StringToHash("AnimId");
const uint32_t AnimatorParameter::SplashAnimSpeedMul = Animator::StringToHash("SpeedMul");
const uint32_t AnimatorParameter::RewardAnimType = Animator::StringToHash("Type");
const uint32_t AnimatorParameter::RewardAnimHoldTrigger = Animator::StringToHash("HoldTrigger");
// Hashed from its own string, separate from the plain "Type" used by RewardAnimType.
const uint32_t AnimatorParameter::MMRewardAnimType = Animator::StringToHash("MMRewardType");
const uint32_t AnimatorParameter::MMRewardAnimTime = Animator::StringToHash("MMRewardAnimTime");

}  // namespace ug
