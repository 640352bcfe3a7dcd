/*
 * Runs the life of a tower: build, upgrade and sale, with the reload, range trigger, sounds and
 * animator state that go with them. Each sequence comes as a Started and Completed pair: Started
 * parks the target record in nextTowerData, and Completed moves it to thisTowerData, which range,
 * reload and refund read. Awake must find the parts before a sequence can show anything, but a
 * missing part only skips its own step. Derived towers supply the attack and keep their own lists
 * of creatures, fed by the trigger events and kill reports handled here.
 */
#include "game/combat/TowerBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/CombatCreature.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"
#include "game/combat/TowerContainer.h"
#include "game/level/WeaponSystem.h"
#include "game/data/GDTypes.h"
#include "game/fx/LevelArt.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

// Shared by all towers and null until a runner sets it; UpdateFacing does nothing while it is
// null.
engine::GameObject* TowerBase::GameCamera = nullptr;

std::optional<TowerKind> TowerKindFromId(int32_t towerId) {
  // Ids come in blocks of 100 whose base code ends in 01. For 305 the remainder is 5, so the base
  // is 305 - 5 + 1 = 301, and every id from 300 to 399 gives that same base.
  const int32_t base = towerId - (towerId % 100) + 1;
  if (base == HardedBaseTowerCode::Peashooter) {
    return TowerKind::Peashooter;
  }
  if (base == HardedBaseTowerCode::Slow) {
    return TowerKind::Slow;
  }
  if (base == HardedBaseTowerCode::Cannon) {
    return TowerKind::Cannon;
  }
  if (base == HardedBaseTowerCode::Poison) {
    return TowerKind::Poison;
  }
  if (base == HardedBaseTowerCode::Chain) {
    return TowerKind::Chain;
  }
  return std::nullopt;
}

// SetTowerLevel hands these names to LevelArt to choose the model, so a changed name also changes
// what is asked for there.
const char* TowerKindName(TowerKind kind) {
  switch (kind) {
    case TowerKind::Peashooter:
      return "Peashooter";
    case TowerKind::Slow:
      return "Slow";
    case TowerKind::Cannon:
      return "Cannon";
    case TowerKind::Poison:
      return "Poison";
    case TowerKind::Chain:
      return "Chain";
  }
  return "";
}

void TowerBase::RegisterAnimatorController() {
  // A controller already registered under this name is kept, so repeated calls do no extra work.
  // In the definition below every sequence state can be entered from any other, so a sale can cut
  // into a build. The recoil has its own layer and falls back to Still after 0.15 seconds, leaving
  // the sequence state alone.
  if (engine::AnimatorController::Find(AnimatorControllerName)) {
    return;
  }
  // The base layer mirrors the placement's sequences; the second plays the shot recoil.
  static constexpr const char* Json = R"({
    "parameters": [ {"name": "Build", "type": "trigger"}, {"name": "Upgrade", "type": "trigger"},
                    {"name": "Ready", "type": "trigger"}, {"name": "Sell", "type": "trigger"},
                    {"name": "Sold", "type": "trigger"}, {"name": "Fire", "type": "trigger"} ],
    "layers": [
      { "name": "Base", "defaultState": "Idle",
        "states": [ {"name": "Idle", "length": 1, "loop": true},
                    {"name": "Building", "length": 1, "loop": true},
                    {"name": "Upgrading", "length": 1, "loop": true},
                    {"name": "Ready", "length": 1, "loop": true},
                    {"name": "Selling", "length": 1, "loop": true},
                    {"name": "Sold", "length": 1, "loop": true} ],
        "transitions": [
          {"from": "Any", "to": "Building", "conditions": [{"parameter": "Build", "mode": "If"}]},
          {"from": "Any", "to": "Upgrading", "conditions": [{"parameter": "Upgrade", "mode": "If"}]},
          {"from": "Any", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "If"}]},
          {"from": "Any", "to": "Selling", "conditions": [{"parameter": "Sell", "mode": "If"}]},
          {"from": "Any", "to": "Sold", "conditions": [{"parameter": "Sold", "mode": "If"}]} ] },
      { "name": "Shot", "defaultState": "Still",
        "states": [ {"name": "Still", "length": 1, "loop": true},
                    {"name": "Recoil", "length": 0.15} ],
        "transitions": [
          {"from": "Any", "to": "Recoil", "conditions": [{"parameter": "Fire", "mode": "If"}]},
          {"from": "Recoil", "to": "Still", "hasExitTime": true, "exitTime": 1} ] } ] })";
  engine::AnimatorController::Register(AnimatorControllerName,
                                       engine::AnimatorController::FromJson(Json, AnimatorControllerName));
}

TowerBase::TowerBase(TowerKind kind) : kind_(kind) {}

// Copies only the kind and the weapon system. The part pointers stay null so that the copy's Awake
// finds its own children, and the level stays unset because combatLevel_ may point into the other
// tower's runnerLevel_. The sound library is not copied either, so a copy is silent until it is
// given one.
TowerBase::TowerBase(const TowerBase& other)
    : engine::Component(other),
      engine::PhysicsListener(other),
      LETowerHooks(other),
      kind_(other.kind_),
      wSystem(other.wSystem) {}

TowerBase::~TowerBase() = default;

const WeaponSystem& TowerBase::Weapons() const {
  static const WeaponSystem noLanterns;
  return wSystem ? *wSystem : noLanterns;
}

void TowerBase::InitByLEManager(LEManager* lem) {
  theManager = lem;
  // The lanterns in force are the ones of the runner's engine core.
  if (lem && !wSystem) {
    wSystem = lem->Host().GetWeaponSystem();
  }
  runnerLevel_.SetRunner(lem);
  // With a null runner the pointer is cleared and Level() falls back to CombatLevel::None().
  combatLevel_ = lem ? &runnerLevel_ : nullptr;
  // The level's main camera (none when the level names none): the badge faces it and
  // the boost counter turns to it. Never kept from an earlier level.
  if (lem) {
    GameCamera = lem->LevelData() ? lem->LevelData()->TheMainCamera : nullptr;
  }
  if (BoostText) {
    BoostText->Init(GameCamera);
  }
}

void TowerBase::Awake() {
  // Each search runs only for a part that is still null, so parts assigned beforehand are kept.
  if (!Container) {
    Container = GetComponentInChildren<TowerContainer>(true);
  }
  if (!BoostText) {
    BoostText = GetComponentInChildren<BoostTextSS>(true);
  }
  if (!SoundSource) {
    SoundSource = GetComponent<engine::AudioSource>();
  }
  if (!rangeCollider) {
    engine::Transform* r = transform().Find("Range");
    // The sphere on the "Range" child is preferred; the tower's own sphere is used only when there
    // is no such child.
    rangeCollider =
        r ? r->gameObject().GetComponent<engine::SphereCollider>() : GetComponent<engine::SphereCollider>();
  }
  if (!animator) {
    animator = GetComponent<engine::Animator>();
  }
  // The falling body and its collider sit on the container, so this has to follow the search for
  // it.
  if (Container) {
    if (!towerCollider) {
      towerCollider = Container->GetComponent<engine::Collider>();
    }
    if (!towerRigidbody) {
      towerRigidbody = Container->GetComponent<engine::Rigidbody>();
    }
  }
  towerLevel = 0;
}

void TowerBase::Start() {}

float TowerBase::DeltaTime() const {
  return engine::Time::deltaTime();
}

void TowerBase::Update() {
  CommonUpdate();
}

void TowerBase::UpdateFacing() {
  if (!GameCamera || !Container) {
    return;
  }
  const engine::Vector3 f = GameCamera->transform().forward();
  // The camera's backward direction measured along the tower's up axis: 1 when the camera looks
  // straight down on it, 0 when it sees the tower from the side. With forward (0, -1, 0) and up
  // (0, 1, 0) the result is 1.
  Container->SetNormalValue(engine::Vec3::Dot(-f, Up()));
}

bool TowerBase::CommonUpdate() {
  // Done before the early return, so the badge still follows the camera while time stands still or
  // no record exists.
  UpdateFacing();
  if (DeltaTime() <= 0 || !thisTowerData) {
    return false;
  }
  UpdateReloadTimer();
  return true;
}

// ---------------------------------------------------------------- firing cadence

bool TowerBase::IsReadyToFire() const {
  return reloadTimer <= 0;
}

void TowerBase::UpdateReloadTimer() {
  if (!thisTowerData) {
    return;
  }
  const float dt = DeltaTime();
  if (dt <= 0) {
    return;
  }
  const float step = Weapons().CalculateReload(hasPowerUp, dt);
  // The upper limit matters after an upgrade to a faster record: with 1.5 seconds left, a step of
  // 0.1 and a new ReloadTime of 1, the 1.4 is cut to 1. The inner max keeps the limits in order,
  // as std::clamp requires, even for a negative ReloadTime.
  reloadTimer = std::clamp(reloadTimer - step, 0.0f, std::max(0.0f, thisTowerData->ReloadTime));
}

void TowerBase::ResetReloadTimer() {
  if (thisTowerData) {
    // Added to what is left, not assigned; as the timer stops at 0, a shot fired when ready starts
    // exactly one full ReloadTime.
    reloadTimer += thisTowerData->ReloadTime;
  }
}

engine::Vector3 TowerBase::Position() const {
  return transform().position();
}
engine::Vector3 TowerBase::Up() const {
  return transform().up();
}

// ---------------------------------------------------------------- range and power-up

float TowerBase::GetCurrentRange() const {
  if (!thisTowerData) {
    return -1;
  }
  return Weapons().CalculateRange(hasPowerUp, thisTowerData->Range);
}

void TowerBase::SetRange(float rng) {
  // No record yet gives -1: keep the trigger at nothing rather than a negative size.
  if (rangeCollider) {
    // The radius is half the range, so a range of 6 gives a radius of 3.
    rangeCollider->SetRadius(std::max(0.0f, rng * 0.5f));
  }
}

void TowerBase::SetPowerUp(bool b) {
  // The flag has to change first, because GetCurrentRange below reads it to decide on the lantern
  // bonus.
  hasPowerUp = b;
  if (Container) {
    Container->SetPowerUp(b);
  }
  SetRange(GetCurrentRange());
}

void TowerBase::SetRangeTriggerEnabled(bool on) {
  if (rangeCollider) {
    rangeCollider->SetEnabled(on);
  }
}

void TowerBase::OnTriggerEnter(engine::Collider& other) {
  // Colliders that belong to no creature are ignored.
  if (CombatCreature* cb = CombatCreature::FromCollider(other)) {
    OnCreatureEnterRange(cb);
  }
}

void TowerBase::OnTriggerExit(engine::Collider& other) {
  if (CombatCreature* cb = CombatCreature::FromCollider(other)) {
    OnCreatureExitRange(cb);
  }
}

void TowerBase::CreatureKilled(LECreatureHooks* cb) {
  // A killed creature leaves by the same path as one that walks out, so the derived tower drops
  // its pointer without waiting for a trigger exit.
  if (CombatCreature* c = CombatCreature::FromHooks(cb)) {
    OnCreatureExitRange(c);
  }
}

// ---------------------------------------------------------------- build, upgrade, sell

void TowerBase::SetFallingPhysics(bool falling) {
  if (towerRigidbody) {
    // While the tower stands, its body is kinematic, weightless and without collisions; only a
    // sold tower is handed over to physics.
    towerRigidbody->isKinematic = !falling;
    towerRigidbody->detectCollisions = falling;
    towerRigidbody->useGravity = falling;
    towerRigidbody->velocity = falling ? Up() * 0.01f : engine::Vector3(0, 0, 0);
  }
  if (towerCollider) {
    towerCollider->SetEnabled(falling);
  }
  // A fall moves the container away from the tower, so a reused tower gets it back at its own
  // origin, unrotated and at full size.
  if (!falling && Container) {
    engine::Transform& t = Container->transform();
    t.SetLocalPosition(engine::Vector3(0, 0, 0));
    t.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t.SetLocalScale(engine::Vector3(1, 1, 1));
  }
}

void TowerBase::SetAnimatorTrigger(const char* trigger) {
  if (!animator) {
    return;
  }
  animator->SetTrigger(trigger);
  // Enter the state now, so whoever waits on it sees it this frame.
  animator->Tick(0);
}

std::string_view TowerBase::AnimatorState() const {
  if (!animator || animator->layerCount() == 0) {
    return {};
  }
  // Only the base layer is asked, so a recoil on the second layer never hides the sequence state.
  // The returned view points at one of the constant names and does not expire.
  const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  for (const char* name : {StateIdle, StateBuilding, StateUpgrading, StateReady, StateSelling, StateSold}) {
    if (info.IsName(name)) {
      return name;
    }
  }
  return {};
}

void TowerBase::BuildingStarted(const GDTowerItem& nextWD) {
  // Undoes the fall of an earlier sale before the tower is shown again.
  SetFallingPhysics(false);
  SetRangeTriggerEnabled(false);
  towerLevel = 0;
  // A tower from the pool forgets the record of its previous life: no record until the
  // build completes, so nothing reads the old level, range or refund meanwhile.
  thisTowerData.reset();
  reloadTimer = 0;
  nextTowerData = nextWD;
  SetTowerLevel(0);
  PlayBuildOrUpgradeParticle(0);
  SetAnimatorTrigger(TriggerBuild);
}

void TowerBase::BuildingCompleted() {
  // The record must be in place before the level and range are set, since both are taken from it.
  thisTowerData = nextTowerData;
  nextTowerData.reset();
  manaBoostCount = 0;
  manaBoostTimer = 0;
  reloadTimer = 0;
  ShowBoostValue(0, false);
  SetTowerLevel(thisTowerData ? thisTowerData->Level : 0);
  SetRange(GetCurrentRange());
  // Switched on only after resizing, so the trigger never reports creatures with the previous
  // radius.
  SetRangeTriggerEnabled(true);
  SetAnimatorTrigger(TriggerReady);
}

void TowerBase::UpgradingStarted(const GDTowerItem& nextWD) {
  SetRangeTriggerEnabled(false);
  // The current record stays in force, so range and refund keep the old level's values until
  // completion. The target must be stored before PlayOnShot, which reads its BuildTime.
  nextTowerData = nextWD;
  PlayOnShot(1);
  PlayBuildOrUpgradeParticle(towerLevel);
  SetAnimatorTrigger(TriggerUpgrade);
}

void TowerBase::UpgradingCompleted() {
  // An upgrade started without a target keeps the current record.
  if (nextTowerData) {
    thisTowerData = nextTowerData;
  }
  nextTowerData.reset();
  SetTowerLevel(towerLevel + 1);
  SetRange(GetCurrentRange());
  SetRangeTriggerEnabled(true);
  SetAnimatorTrigger(TriggerReady);
}

void TowerBase::SellingStarted() {
  PlayEffect(AudioKeys::TowerSell);
  SetRangeTriggerEnabled(false);
  // Lets the container drop; the record is kept, so RefundValue still answers during the sale.
  SetFallingPhysics(true);
  SetAnimatorTrigger(TriggerSell);
}

void TowerBase::SellingCompleted() {
  SetAnimatorTrigger(TriggerSold);
}

void TowerBase::SetTowerLevel(int lvl) {
  towerLevel = lvl;
  if (!Container) {
    return;
  }
  // The model grows a band per level when art is in use (the builder made them all).
  if (Container->TheMeshRenderer1 && lvl > 0) {
    LevelArt::AttachTower(Container->TheMeshRenderer1->gameObject(), TowerKindName(kind_), lvl);
    // Taken again after the model may have changed, and before the level and power-up look are
    // applied to it.
    Container->TakeMaterials();
  }
  Container->SetLevel(lvl);
  Container->SetPowerUp(hasPowerUp);
}

void TowerBase::PlayBuildOrUpgradeParticle(int lvl) {
  if (Container) {
    Container->PlayBuildParticle(lvl);
  }
}

void TowerBase::ShowBoostValue(float value, bool bounce) {
  if (BoostText) {
    BoostText->SetValue(value, bounce);
  }
}

void TowerBase::PlayEffect(const char* key) {
  std::shared_ptr<const engine::AudioClip> clip = clipLibrary ? clipLibrary->Clip(key) : nullptr;
  if (!SoundSource || !clip || !SoundSource->isActiveAndEnabled()) {
    return;
  }
  // PlayOnShot shares this source and may have left a stretched pitch behind.
  SoundSource->SetPitch(1);
  SoundSource->PlayOneShot(clip);
}

void TowerBase::PlayOnShot(int type) {
  if (!SoundSource || !clipLibrary) {
    return;
  }
  std::shared_ptr<const engine::AudioClip> clip =
      clipLibrary->Clip(type == 0 ? AudioKeys::TowerBuild : AudioKeys::TowerUpgrade);
  if (!clip) {
    return;
  }
  // Ends the previous sound before the source's clip is replaced.
  if (SoundSource->isPlaying()) {
    SoundSource->Stop();
  }
  SoundSource->SetClip(clip);
  SoundSource->loop = false;
  SoundSource->Play();
  // Stretch the sound over the build or upgrade time.
  const float buildTime = nextTowerData ? nextTowerData->BuildTime : 0.0f;
  if (buildTime > 0 && clip->length() > 0) {
    // A 2 second clip over a 4 second build gives a pitch of 0.5, so it plays at half speed and
    // ends with the build. Without a build time or clip length the pitch is left alone, which also
    // avoids dividing by zero.
    SoundSource->SetPitch(clip->length() / buildTime);
  }
}

}  // namespace ug
