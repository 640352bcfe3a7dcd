/*
 * Carries one enemy through its life, from pooled record to march, hits, defeat or goal, and back
 * to the pool. An initialise call resets leftovers, copies the record and binds the path, and Go
 * then makes the creature active. From there StepCreature drives the state machine on the fixed
 * step, while StepFrame handles the bar pulse and shock wobble per rendered frame. Hits and
 * effects arrive between steps and leave timers behind, which the next steps read to pick the
 * speed and count down. Damage funnels through TakeDamageInternal, but the decision to defeat is
 * made by its callers. Rolls that affect play come from the runner, so the runner must be set
 * before the first one.
 */
#include "game/creatures/CreatureBase.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"
#include "game/level/WeaponSystem.h"
#include "game/creatures/CreatureAnim.h"
#include "game/creatures/CreatureWaveLink.h"
#include "game/level/LE_WaveBase.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/level/LEEngineHost.h"
#include "engine/core/Wiring.h"
#include "game/level/LEManager.h"
#include "game/player/LevelStatusInfo.h"

namespace ug {

namespace {

// Extra pause while slowed, by the slowing tower's level.
constexpr std::array<float, 6> SlowHitPauseExtra{0.0f, 0.2f, 0.3f, 0.32f, 0.34f, 0.36f};


}  // namespace

// Copies the base parts and the scene-set links, leaving play state, record, wave and runner at
// their defaults. The links still point into the source until RemapReferences runs. The bar cache
// also starts empty, so the copy's first WriteBar with a material reaches that material.
CreatureBase::CreatureBase(const CreatureBase& other)
    : engine::Component(other),
      CombatCreature(other),
      LEWaveCreatureHooks(other),
      LosingTimer(other.LosingTimer),
      healthBarRender(other.healthBarRender),
      healthBarObject(other.healthBarObject),
      theCreatureAnim(other.theCreatureAnim),
      CreatureVariant(other.CreatureVariant),
      ShockScaleTarget(other.ShockScaleTarget),
      theCollider(other.theCollider),
      theRigidBody(other.theRigidBody),
      audioSource(other.audioSource) {}

void CreatureBase::RemapReferences(const engine::CloneContext& context) {
  healthBarRender = context.Map(healthBarRender);
  healthBarObject = context.Map(healthBarObject);
  theCreatureAnim = context.Map(theCreatureAnim);
  ShockScaleTarget = context.Map(ShockScaleTarget);
  theCollider = context.Map(theCollider);
  theRigidBody = context.Map(theRigidBody);
  audioSource = context.Map(audioSource);
  CreatureVariant.ObjectScaler = context.Map(CreatureVariant.ObjectScaler);
  for (engine::Renderer*& r : CreatureVariant.RendererList) {
    r = context.Map(r);
  }
  // The dressing callback names the source's objects; the copy is dressed anew.
  CreatureVariant.ElementLook = nullptr;
}

const std::string* CreatureBase::GetIconSprite() const {
  if (!UG_WIRED(runner_, "a creature without its level runner")) {
    return nullptr;
  }
  const GDAssetSprite* sprites = runner_->Host().GetSpriteCatalogue();
  return sprites ? sprites->GetAsset(theData.SpriteKey) : nullptr;
}

// Without a runner the midpoint stands in for a roll: -0.8 to 0.8 gives 0, and 0.6 to 1.0 gives
// 0.8. Each call with a runner asks its generator for a number, so adding, removing or reordering
// calls shifts the later rolls of a replay.
float CreatureBase::MechanicRandom(float min, float max) {
  // A roll made anywhere else than the level's generator would break replays.
  if (!UG_WIRED(runner_, "a creature without its level runner")) {
    return (min + max) * 0.5f;
  }
  return runner_->MechanicRandom(min, max);
}

const WeaponSystem& CreatureBase::Weapons() const {
  // Static because a reference to it is returned and has to outlive the call.
  static const WeaponSystem none;  // an engine without lanterns: no bonus
  if (!UG_WIRED(runner_, "a creature without its level runner")) {
    return none;
  }
  const WeaponSystem* ws = runner_->Host().GetWeaponSystem();
  return ws ? *ws : none;
}

// ---------------------------------------------------------------- set-up

void CreatureBase::Awake() {
  // A pooled creature takes a new record at each release: room for names as long as the
  // table's (41 characters at most today) now, so a release in play allocates nothing.
  for (engine::NullableString* name : {&theData.PrefabKey, &theData.PropKey, &theData.SpriteKey, &theData.DevName}) {
    name->reserve(RecordNameRoom);
  }
  if (!theCreatureAnim) {
    theCreatureAnim = GetComponentInChildren<CreatureAnim>(true);
  }
  if (!theCollider) {
    theCollider = GetComponent<engine::SphereCollider>();
  }
  if (!theRigidBody) {
    theRigidBody = GetComponent<engine::Rigidbody>();
  }
  if (!audioSource) {
    audioSource = GetComponent<engine::AudioSource>();
  }
}

void CreatureBase::Reset() {
  timer = 0.0f;
  slowEffectTimer = 0.0f;
  slowEffectStrength = 0.0f;
  poisonEffectTimer = 0.0f;
  poisonEffectStrength = 0.0f;
  poisonDamageTimer = 0.0f;
  slowTowerData = GDTowerItem{};
  poisonTowerData = GDTowerItem{};
  slowWeaponData = nullptr;
  poisonWeaponData = nullptr;
  // A new life starts with no ability countdown, hit pause, shock or bar pop left
  // over from the previous one.
  speedBoostCDT = 0.0f;
  pauseMoveDuration = 0.0f;
  hpBarSizeTimer = 0.0f;
  // Undoes a wobble cut short by the end of the previous life. The test reads the old timer, so it
  // has to come before the timer is cleared below.
  if (shockEffectTimer > 0.0f) {
    SetModelScale(engine::Vec3::One);
  }
  shockEffectTimer = 0.0f;
  shockSizeToggle = 0;
  if (theCreatureAnim) {
    theCreatureAnim->Reset();
  }

  shownHealthRatio = 1.0f;
  shownSlowed = false;
  shownPoisoned = false;
  // Written directly and not through UpdateHealthBar, which would also show the bar. A fresh
  // creature keeps its bar hidden until the first damage, slow or poison.
  WriteBar(1.0f, false, false);
  SetBarVisible(false);
}

// The runner is taken from the wave before anything else needs it; a wave without one leaves the
// earlier runner in place. The record is copied, so later changes to the caller's data do not
// reach this creature. It ends in Ready, a state StepCreature skips, so nothing moves until Go.
void CreatureBase::InitialiseForWave(const GDCreatureItem& data, LE_WaveBase* wave,
                                     const Vantor::VNTLinearSplineW* path) {
  Reset();
  if (wave && wave->HasRunner()) {
    runner_ = &wave->Runner();
  }
  theData = data;
  hasData = true;
  theWave = wave;
  HP = data.HP;
  HPRatio = 1.0f;
  speedBoostState = SpeedBoostState::Normal;
  speedBoost = 1.0f;
  MySpeed = data.Speed;
  // Needs runner_ set above, since the sideways offset is a mechanic roll.
  marchController.InitialiseForWave(path, MechanicRandom(-0.8f, 0.8f), &transform());
  ApplyVariant(data.Variant);
  if (CreatureVariant.ElementLook) {
    CreatureVariant.ElementLook(data.ElementalType);
  }
  SetBarSize(HPSize_Min);
  if (theCreatureAnim) {
    theCreatureAnim->InitFromData(data);
  }
  SetState(CreatureState::Ready);
}

// Differs from InitialiseForWave in taking the offset from the caller, so no mechanic number is
// drawn, and in scaling the record's speed: 2.0 with a multiplier of 1.5 marches at 3.0. It leaves
// the variant, the bar size and the animation's record data alone.
void CreatureBase::InitialiseForWaveRandom(const GDCreatureItem& data, LE_WaveBase* wave,
                                           const Vantor::VNTLinearSplineW* path, float speedMultiplier,
                                           float lateralOffset) {
  Reset();
  if (wave && wave->HasRunner()) {
    runner_ = &wave->Runner();
  }
  theData = data;
  hasData = true;
  theWave = wave;
  HP = data.HP;
  HPRatio = 1.0f;
  speedBoost = 1.0f;
  MySpeed = data.Speed * speedMultiplier;
  speedBoostState = SpeedBoostState::Normal;
  marchController.InitialiseForWave(path, lateralOffset, &transform());
  if (CreatureVariant.ElementLook) {
    CreatureVariant.ElementLook(data.ElementalType);
  }
  SetState(CreatureState::Ready);
}

void CreatureBase::Go() {
  gameObject().SetActive(true);
  SetState(CreatureState::Active);
}

bool CreatureBase::IsShown() const {
  return gameObject().activeInHierarchy();
}

engine::Vector3 CreatureBase::Normal() const {
  return transform().up();
}

engine::Vector3 CreatureBase::Position() const {
  return transform().position();
}

// ---------------------------------------------------------------- state

void CreatureBase::SetState(CreatureState s) {
  // The switch holds the entry actions of each state. Code that assigns state directly skips them
  // and has to do any needed part itself, as StepCreature does at the goal.
  state = s;
  switch (s) {
    case CreatureState::Ready:
    case CreatureState::Active:
      // Also brings a creature that fell in its last life back to kinematic movement and the trunk
      // layer.
      EnablePhysics(false);
      break;
    case CreatureState::Winning:
    case CreatureState::Finish:
      timer = 0.0f;
      break;
    case CreatureState::Losing:
      // Mana is paid on each entry to Losing with no guard here. The Active check at the top of
      // the damage methods is what keeps it to one payment per life.
      if (UG_WIRED(runner_, "a creature without its level runner")) {
        runner_->AddManaFromCreatureDefeat(theData.SpiritMana);
      }
      AddManaText(theData.SpiritMana);
      break;
    case CreatureState::NotReady:
      break;
  }
}

// On hands the body to gravity for the fall; off returns it to being placed by the march and
// clears the velocity left from falling. The layer changes even when there is no rigid body.
void CreatureBase::EnablePhysics(bool on) {
  if (theRigidBody) {
    theRigidBody->isKinematic = !on;
    theRigidBody->useGravity = on;
    if (!on) {
      theRigidBody->velocity = engine::Vec3::Zero;
    }
  }
  gameObject().SetLayer(on ? CreatureLayer::FallingCreature : CreatureLayer::Creature);
}

void CreatureBase::FixedUpdate() {
  StepCreature(engine::Time::fixedDeltaTime());
}

void CreatureBase::Update() {
  StepFrame(engine::Time::deltaTime());
}

void CreatureBase::StepCreature(float step) {
  currentStep = step;
  // Relies on the enum order: the states numbered above Ready are the ones that are timed, so a
  // new state's value decides whether its timer runs.
  if (state > CreatureState::Ready) {
    timer += step;
  }
  switch (state) {
    case CreatureState::NotReady:
    case CreatureState::Ready:
      return;
    case CreatureState::Active:
      break;
    case CreatureState::Losing:
      // The fall ends after LosingTimer seconds or on dropping below height 0, whichever comes
      // first. The wave is told now, and the Finish case follows on the next step.
      if (timer > LosingTimer || Position().y < 0.0f) {
        CreatureWaveLink::Lose(theWave, this);
        SetState(CreatureState::Finish);
        timer = 0.0f;
      }
      return;
    // Lasts a single step: the goal is reached in one step, the wave is told in the next, and the
    // Finish case runs in the one after that.
    case CreatureState::Winning:
      CreatureWaveLink::Win(theWave, this);
      SetState(CreatureState::Finish);
      timer = 0.0f;
      return;
    case CreatureState::Finish:
      // The call can change this creature's state, so state is read again afterwards instead of
      // being assumed to still be Finish.
      CreatureWaveLink::AnimFinished(theWave, this);
      // Without a wave to take it back it leaves play by itself.
      if (state == CreatureState::Finish) {
        state = CreatureState::NotReady;
      }
      return;
  }

  float speed = 0.0f;
  float w = 0.0f;
  // A hit pause takes priority over a shock, and the shock clock stands still meanwhile, so the
  // two add up: a 0.3 s pause on top of a 1 s shock holds the creature for about 1.3 s. Abilities
  // do not run during either. The step in which a timer runs out is still spent standing.
  if (pauseMoveDuration > 0.0f) {
    pauseMoveDuration -= step;
  } else if (shockEffectTimer > 0.0f) {
    shockEffectTimer = std::max(shockEffectTimer - step, 0.0f);
    if (shockEffectTimer <= 0.0f) {
      SetModelScale(engine::Vec3::One);
      if (theCreatureAnim) {
        theCreatureAnim->Walking(1.0f);
      }
    }
  } else {
    Update_Ability();
    // The slow strength is the share of speed kept, not the share removed. With speedBoost 1,
    // strength 0.6 and MySpeed 2, w is 0.6 and the speed 1.2. The animation gets w too, so legs
    // and movement match.
    w = speedBoost * (slowEffectTimer > 0.0f ? slowEffectStrength : 1.0f);
    speed = w * MySpeed;
  }

  soundCooldown_ -= step;
  // The short circuit means the step timer runs down only while the creature moves. It restarts
  // below even if the level-wide limit refuses the sound, so a refused creature waits a full
  // interval before asking again.
  if (speed > 0.0f && (stepSoundTimer_ -= step) <= 0.0f) {
    stepSoundTimer_ = StepSoundInterval;
    // A crowd scuttles, it does not roar: a few steps a second over the whole level.
    if (runner_ && runner_->Audio().TakeCrowdStep(engine::Time::time(), StepSoundSpacing)) {
      PlaySound(AudioKeys::CreatureStep, 0.5f, 0.0f);
    }
  }
  marchController.UpdateMovement(speed, step);
  const float ratio = marchController.ApplyMovementToTransform(&transform());
  // Written as a negated comparison so that a NaN ratio also ends the march, since any comparison
  // with NaN is false.
  if (!(ratio < 1.0f)) {
    timer = 0.0f;
    // Set directly, with the timer cleared by hand above. The early return also means no poison
    // tick lands in the step that reaches the goal.
    state = CreatureState::Winning;
    if (theWave) {
      if (UG_WIRED(runner_, "a creature without its level runner")) {
        runner_->List().SetLastWaveId(CreatureWaveLink::WaveId(theWave));
      }
    }
    MarkerWinning();
    PlaySound(AudioKeys::CreatureGoal, 1.0f, 0.0f);
    return;
  }
  // Runs after the movement, so a change in slow strength is felt from the next step.
  UpdateSlowAndPoison(step);
  if (theCreatureAnim) {
    theCreatureAnim->IfWalkingSetAnimSpeedOnly(w);
  }
  if (w != 0.0f) {
    MarkerSetTFX(marchController.travelRatio);
  }
}

void CreatureBase::UpdateSlowAndPoison(float step) {
  // In the last second each step blends from the previous step's result, so the recovery compounds
  // and is quicker than a straight line. With strength 0.5 and steps of 0.02 s, timer 0.98 gives
  // 0.51 and timer 0.96 then gives about 0.53.
  if (slowEffectTimer > 0.0f) {
    slowEffectTimer = std::max(slowEffectTimer - step, 0.0f);
    if (slowEffectTimer <= 0.0f) {
      if (theCreatureAnim) {
        theCreatureAnim->IfWalkingSetAnimSpeedOnly(1.0f);
      }
      shownSlowed = false;
      UpdateHealthBar();
    } else if (slowEffectTimer <= 1.0f) {
      // Speed comes back over the last second.
      slowEffectStrength = engine::Mathf::Lerp(1.0f, slowEffectStrength, slowEffectTimer);
    }
  }
  // The damage timer is zero after Reset, so a first poisoning ticks on its first step and then
  // once per PoisonDamageInterval. Damage is taken before the fade, so a tick uses the strength
  // left by the previous step. The fade multiplies every step and therefore compounds as well.
  if (poisonEffectTimer > 0.0f) {
    poisonEffectTimer = std::max(poisonEffectTimer - step, 0.0f);
    poisonDamageTimer -= step;
    if (poisonDamageTimer <= 0.0f) {
      TakeDamageInternal(poisonEffectStrength, poisonTowerData, false);
      poisonDamageTimer = PoisonDamageInterval;
    }
    if (poisonEffectTimer <= 0.0f) {
      shownPoisoned = false;
      poisonDamageTimer = 1.0f;
      UpdateHealthBar();
    } else if (poisonEffectTimer <= 1.0f) {
      // The last second's ticks fade.
      poisonEffectStrength *= poisonEffectTimer;
    }
  }
}

// ---------------------------------------------------------------- damage

void CreatureBase::TakeDamage(const GDTowerItem& wd, bool isPoweredUp, bool isBoosted, bool applyHitAnim) {
  // A hit still on its way when the creature left play (defeated, at the goal or
  // pooled) is ignored: the defeat and its mana happen once.
  if (state != CreatureState::Active) {
    return;
  }
  // The tower's damage first gets the power-up, boost and weapon system bonuses, then the modifier
  // for this creature's record. The same final figure feeds the health loss and the choice of hit
  // reaction.
  const WeaponSystem& ws = Weapons();
  float d = ws.CalculateDamage(isPoweredUp, isBoosted, wd.Damage, wd.BoostMultiplier, 1.0f);
  d = WeaponSystem::CreatureAbilityModifier(d, wd, theData);
  TakeDamageInternal(d, wd, true);
  if (HP <= 0.0f) {
    Defeated(engine::Vec3::Up + Normal(), 0.1f);
  }
  // Deliberately reached after a defeat too: with no health left, ApplyHitAnimation starts the
  // fall animation instead of a flinch.
  if (applyHitAnim) {
    ApplyHitAnimation(d);
  }
}

// Follows TakeDamage, except that the blast's scale enters the damage calculation and its
// direction tilts the launch. A lethal blast returns early, so SplashResponse acts on survivors
// only.
void CreatureBase::TakeSplashDamage(const GDTowerItem& wd, float damageScale, bool isPoweredUp,
                                    bool isBoosted, const engine::Vector3& impactDir, bool applyHitAnim) {
  if (state != CreatureState::Active) {
    return;
  }
  const WeaponSystem& ws = Weapons();
  float d = ws.CalculateDamage(isPoweredUp, isBoosted, wd.Damage, wd.BoostMultiplier, damageScale);
  d = WeaponSystem::CreatureAbilityModifier(d, wd, theData);
  TakeDamageInternal(d, wd, true);
  if (HP <= 0.0f) {
    Defeated(impactDir + Normal(), 0.2f);
    return;
  }
  if (applyHitAnim) {
    ApplyHitAnimation(d);
  }
  SplashResponse(impactDir, damageScale);
}

void CreatureBase::Defeated(const engine::Vector3& launchDir, float launchSpeed) {
  timer = 0.0f;
  SetBarVisible(false);
  SetState(CreatureState::Losing);
  EnablePhysics(true);
  if (theRigidBody) {
    theRigidBody->velocity = engine::Vec3::Normalized(launchDir) * launchSpeed;
  }
  PrepareToFall();
  MarkerLosing();
}

float CreatureBase::TakeDamageInternal(float damage, const GDTowerItem& fromTowerData,
                                       bool showDamageReceive) {
  (void)fromTowerData;
  const float old = HP;
  HP = std::max(old - damage, 0.0f);
  // The clamp matters because SetCurse can put HP above the record's maximum. A record with no
  // health gives 0 instead of a division by zero.
  HPRatio = theData.HP > 0.0f ? engine::Mathf::Clamp01(HP / theData.HP) : 0.0f;
  shownHealthRatio = HPRatio;
  UpdateHealthBar();
  // An overkill makes the two figures differ: 5 damage on 3 health loses 3. The score tally and
  // the return value use 3, the level status adds 5, and the text shows 5 for a hit but 3 for a
  // poison tick.
  const float lost = old - HP;
  if (UG_WIRED(runner_, "a creature without its level runner")) {
    runner_->Score().TallyScore(this, lost);
    if (LevelStatusInfo* info = runner_->LevelStatus()) {
      info->currPoint_CreatureDMG += damage;
    }
  }
  AddDamageText(showDamageReceive ? damage : lost);
  // Starts the bar pulse that StepFrame plays out.
  hpBarSizeTimer = 1.0f;
  return lost;
}

void CreatureBase::ApplyHitAnimation(float damage) {
  if (!(HP > 0.0f)) {
    if (theCreatureAnim) {
      theCreatureAnim->Falling();
    }
    return;
  }
  PlaySound(AudioKeys::CreatureHit, 0.6f, HitSoundGap);
  float extra = 0.0f;
  if (isSlowed()) {
    // The clamp keeps the index inside the table: level 2 adds 0.3 s, and a level above 5 uses the
    // last entry, 0.36 s.
    const int lvl = std::clamp(slowTowerData.Level, 0, static_cast<int>(SlowHitPauseExtra.size()) - 1);
    extra = SlowHitPauseExtra[static_cast<size_t>(lvl)];
  }
  // Measured against the record's full health, not what is left: with 100 health, 15 damage is
  // light and 20 is heavy. The pause replaces a running one instead of extending it. A light hit
  // with extra 0.3 and HitDurationLite 0.2 pauses for 0.3 to 0.5 s.
  if (damage < theData.HP * 0.2f) {
    if (theCreatureAnim) {
      theCreatureAnim->HitLight();
    }
    pauseMoveDuration = (extra + theData.HitDurationLite) * MechanicRandom(0.6f, 1.0f);
  } else {
    if (theCreatureAnim) {
      theCreatureAnim->HitHeavy();
    }
    pauseMoveDuration = (extra + theData.HitDurationHard) * MechanicRandom(0.8f, 1.0f);
  }
}

// ---------------------------------------------------------------- effects

void CreatureBase::ApplyEffect_Slow(const GDTowerItem& wd, GDWeaponStruct& ws) {
  // The newest slow replaces the running one, even a stronger one; nothing stacks. The tower
  // record is copied, but the weapon struct is held by address and stays owned by the caller.
  // SlowPercent 0.5 with SlowMultiplier 1.2 keeps 60% of the speed.
  slowTowerData = wd;
  slowWeaponData = &ws;
  slowEffectTimer = ws.SlowDuration;
  slowEffectStrength = ws.SlowPercent * theData.SlowMultiplier;
  shownSlowed = true;
  UpdateHealthBar();
  if (theCreatureAnim) {
    theCreatureAnim->IfWalkingSetAnimSpeedOnly(slowEffectStrength);
  }
}

void CreatureBase::ApplyEffect_Poison(const GDTowerItem& wd, GDWeaponStruct& ws) {
  // Replaces any running poison but leaves poisonDamageTimer alone, so being poisoned again and
  // again does not bring extra ticks.
  poisonTowerData = wd;
  poisonWeaponData = &ws;
  poisonEffectTimer = ws.PoisonDuration;
  poisonEffectStrength = ws.PoisonDamage * theData.PoisonMultiplier;
  shownPoisoned = true;
  UpdateHealthBar();
}

void CreatureBase::ApplyEffect_Shock(float duration) {
  // The record scales the length: a multiplier of 0.5 turns a 2 s shock into 1 s. StepCreature
  // counts it down and returns the model to walking and normal scale.
  shockEffectTimer = theData.ShockMultiplier * duration;
  shockSizeToggle = 0;
  if (theCreatureAnim) {
    theCreatureAnim->Shocking();
  }
}

// ---------------------------------------------------------------- look, bar, sound

void CreatureBase::ApplyVariant(int vId) {
  // Variant ids count from 1, so id 1 is the list's first entry. Zero or an id past the end leaves
  // the look as it is.
  if (vId < 1 || vId > static_cast<int>(CreatureVariant.VariantList.size())) {
    return;
  }
  const CreatureBaseVariant::VariantInfo& v = CreatureVariant.VariantList[static_cast<size_t>(vId - 1)];
  if (v.material) {
    for (engine::Renderer* r : CreatureVariant.RendererList) {
      if (r) {
        r->SetSharedMaterial(v.material);
      }
    }
  }
  if (CreatureVariant.ObjectScaler) {
    CreatureVariant.ObjectScaler->transform().SetLocalScale(v.scale);
  }
  // The bar gets the inverse scale, so under a scaled model it keeps its own size: 2 on the model
  // and 0.5 on the bar multiply to 1. An axis of zero uses 1 to avoid dividing by zero.
  if (healthBarObject) {
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 1.0f; };
    healthBarObject->transform().SetLocalScale(
        engine::Vector3(inv(v.scale.x), inv(v.scale.y), inv(v.scale.z)));
  }
}

void CreatureBase::PlaySound(const std::string& key, float volumeScale, float minGap) {
  // The cooldown was set by the previous sound's minGap, not by the one asked for now. Footsteps
  // pass 0 and block nothing, while a hit silences what follows for HitSoundGap. It is set only
  // once a clip is found, so a missing sound blocks nothing either.
  if (soundCooldown_ > 0.0f || !audioSource || !audioSource->isActiveAndEnabled()) {
    return;
  }
  if (auto clip = clipLibrary ? clipLibrary->Clip(key) : nullptr) {
    soundCooldown_ = minGap;
    audioSource->PlayOneShot(clip, volumeScale);
  }
}

void CreatureBase::PrepareToFall() {
  fallTime = static_cast<float>(engine::Time::time());
  if (audioSource) {
    // The pitch is cosmetic, so it uses the general generator and leaves the level's mechanic
    // sequence untouched.
    audioSource->SetPitch(engine::Random::Range(0.7f, 1.0f));
    audioSource->Play();
  }
}

namespace {
// The health bar shader's parameters, looked up once.
struct HealthBarIds {
  int ratio = engine::Shader::PropertyToID("_HealthRatio");
  int slowed = engine::Shader::PropertyToID("_isSlowed");
  int poisoned = engine::Shader::PropertyToID("_isPoisoned");
  int size = engine::Shader::PropertyToID("_BillboardSize");
};
const HealthBarIds& BarIds() {
  // Created on first use, so the lookup happens when a bar is first written and not during program
  // start-up.
  static const HealthBarIds ids;
  return ids;
}
}  // namespace

void CreatureBase::UpdateHealthBar() {
  float ratio = shownHealthRatio;
  // A sliver stays visible while any health is left: 0.004 is drawn as 0.01, whereas exactly 0 is
  // drawn empty.
  if (ratio > 0.0f && ratio < 0.01f) {
    ratio = 0.01f;
  }
  WriteBar(ratio, shownSlowed, shownPoisoned);
  SetBarVisible(true);
}

void CreatureBase::WriteBar(float ratio, bool slowed, bool poisoned) {
  engine::Material* m = healthBarRender ? healthBarRender->material() : nullptr;
  if (!m) {
    return;
  }
  // The ratio's bits (memcpy: the browser build's C++ library has no std::bit_cast).
  uint32_t ratioBits = 0;
  std::memcpy(&ratioBits, &ratio, sizeof ratioBits);
  // The material is part of the comparison, so a swapped material gets its values even if they
  // have not changed. This holds as long as these three parameters are set nowhere else; another
  // writer would leave the cache out of step.
  if (m == barMaterial_ && ratioBits == barRatioBits_ && slowed == barSlowed_ && poisoned == barPoisoned_) {
    return;
  }
  barMaterial_ = m;
  barRatioBits_ = ratioBits;
  barSlowed_ = slowed;
  barPoisoned_ = poisoned;
  const HealthBarIds& ids = BarIds();
  m->SetFloat(ids.ratio, ratio);
  m->SetFloat(ids.slowed, slowed ? 1.0f : 0.0f);
  m->SetFloat(ids.poisoned, poisoned ? 1.0f : 0.0f);
}

void CreatureBase::SetBarVisible(bool on) {
  barVisible = on;
  if (healthBarRender) {
    healthBarRender->SetEnabled(on);
  }
}

void CreatureBase::SetBarSize(float size) {
  shownBarSize = size;
  if (healthBarRender) {
    if (engine::Material* m = healthBarRender->material()) {
      m->SetFloat(BarIds().size, size);
    }
  }
}

// Sets the scale outright instead of multiplying it. A variant's scale survives a shock only if
// its ObjectScaler is a different object from the one scaled here.
void CreatureBase::SetModelScale(const engine::Vector3& s) {
  engine::GameObject* target = ShockScaleTarget ? ShockScaleTarget : &gameObject();
  target->transform().SetLocalScale(s);
}

void CreatureBase::StepFrame(float dt) {
  // The timer falls from 1 to 0 in 0.2 s, and its square sets the size, so the bar jumps up and
  // shrinks back fast at first. At 0.5 the square is 0.25 and the size 1.625.
  if (hpBarSizeTimer > 0.0f) {
    hpBarSizeTimer = std::max(hpBarSizeTimer - 5.0f * dt, 0.0f);
    SetBarSize(
        engine::Mathf::Lerp(HPSize_Min, HPSize_Max, engine::Mathf::Clamp01(hpBarSizeTimer * hpBarSizeTimer)));
  }
  if (state == CreatureState::Active && shockEffectTimer > 0.0f) {
    // Odd frames squash the model and even frames stretch it, so the wobble's pace follows the
    // frame rate and has no bearing on play.
    ++shockSizeToggle;
    SetModelScale((shockSizeToggle & 1) ? engine::Vector3(1.1f, 0.9f, 1.1f)
                                        : engine::Vector3(0.9f, 1.1f, 0.9f));
  }
}

// The marker calls pass hudIcon2 on unchecked, so a creature without an icon is left to
// CreatureWaveLink to deal with.
void CreatureBase::MarkerSetTFX(float tf) {
  CreatureWaveLink::IconSetTFX(hudIcon2, tf);
}
void CreatureBase::MarkerWinning() {
  CreatureWaveLink::IconWinning(hudIcon2);
}
void CreatureBase::MarkerLosing() {
  CreatureWaveLink::IconLosing(hudIcon2);
}
void CreatureBase::AddManaText(float mana) {
  CreatureWaveLink::ManaText(this, mana);
}
void CreatureBase::AddDamageText(float amount) {
  CreatureWaveLink::DamageText(this, amount);
}

}  // namespace ug
