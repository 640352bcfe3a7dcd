/*
 * Joins the walking agent to the scene. The agent works out the walk on the level's grid, and each
 * fixed step while she moves its pose is copied to her transform; on arrival the marker is hidden,
 * the spot under her is powered up and the listeners are told. Contact with an enemy interrupts
 * the walk. LevelInitialise has to come first, as it hands the agent the grid without which walks
 * are refused, and it also resets the range ring and sets up the lanterns that circle her.
 */
#include "game/avatar/PlayerAvatarController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/AvatarPrefabs.h"
#include "game/avatar/PlayerAvatarLantern.h"
#include "game/avatar/PlayerAvatarRange.h"
#include "game/level/WeaponSystem.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LEPrefabs.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {
// Closer than this to the destination, she already stands there.
constexpr float AlreadyThereSqr = 1e-8f;

}  // namespace

LEManager* PlayerAvatarController::Runner() const {
  return gameObject().GetComponentInParent<LEManager>(true);
}

// Outside a level's tree there is no runner and the detached host stands in, so callers get a
// reference without a null test.
LEEngineHost& PlayerAvatarController::Host() const {
  const LEManager* runner = Runner();
  return runner ? runner->Host() : LEEngineHost::Detached();
}

PlayerAvatarController::PlayerAvatarController() {
  // Walked distance feeds the score only while a wave runs.
  theAgent.isManaRegenActive = [this] {
    const LEManager* runner = Runner();
    return runner && runner->IsManaRegenActive();
  };
  // The move-here challenge listens while its spot is marked: room for a few at once.
  ArriveListeners.Reserve(ArrivalListenerRoom);
}

PlayerAvatarController::~PlayerAvatarController() = default;

void PlayerAvatarController::OnDestroy() {
  // The runner above her stops asking her (her tree is still whole here).
  if (LEManager* runner = Runner(); runner && runner->avatarService == this) {
    runner->avatarService = nullptr;
  }
}

void PlayerAvatarController::Awake() {
  theRigidBody = GetComponent<engine::Rigidbody>();
  theCollider = GetComponent<engine::Collider>();
  if (!AvatarRange) {
    AvatarRange = GetComponentInChildren<PlayerAvatarRange>(true);
  }
  // The first avatar to wake under a runner serves it; a later one does not replace her.
  if (LEManager* runner = Runner(); runner && !runner->avatarService) {
    runner->AttachAvatar(this);
  }
}

void PlayerAvatarController::Start() {
  if (AvatarRange && !ringFound_) {
    ringFound_ = true;
    // The ring is the first mesh renderer among the range's children.
    std::vector<engine::MeshRenderer*> renderers;
    AvatarRange->gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
      // A renderer on the range object itself is passed over here and used only if none of its
      // children has one.
      if (&r->gameObject() == &AvatarRange->gameObject()) {
        continue;
      }
      rangeRenderer = r;
      break;
    }
    if (!rangeRenderer && !renderers.empty()) {
      rangeRenderer = renderers.front();
    }
    if (rangeRenderer) {
      rangeMaterial = rangeRenderer->material();
      ApplyRangeIntensity();
    }
  }
  theAgent.SetAnimCtrl(AvatarAnimCtrl);
}

void PlayerAvatarController::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  if (theAgent.IsMoving()) {
    const bool stillMoving = theAgent.UpdateAvatarMovement();
    // The pose is copied before the arrival is handled, so the spot check and the listeners find
    // her at the end of the walk.
    SyncTransformFromAgent();
    if (!stillMoving) {
      if (LEManager* runner = Runner()) {
        runner->HideDestinationIndicator();
      }
      PowerUpSpotUnderHer();
      ArriveListeners.Invoke(currentTowerPlacement);
    }
  }
  UpdateRangeIntensity(step);
}

// The spot she stands on takes no taps (its touch collider is off), so the sphere never
// sees it come in; standing on it, her range covers it.
void PlayerAvatarController::PowerUpSpotUnderHer() {
  LESpotHooks* tp = currentTowerPlacement;
  // A spot already in the range's list is left to the range.
  if (!tp || !AvatarRange || AvatarRange->IsTowerPlacementInList(tp)) {
    return;
  }
  if (AvatarRange->IsWithinRange(tp)) {
    tp->SetLanternPowerUp(true);
  }
}

void PlayerAvatarController::UpdateRangeIntensity(float step) {
  const float before = rangeIntensity;
  if (theAgent.IsMoving()) {
    // Rates are per second: at a rate of 2 and a step of 0.02 the ring gains 0.04 a step and is
    // full after about 25.
    rangeIntensity += RangeIntensityIn * step;
  } else {
    rangeIntensity -= RangeIntensityOut * step;
  }
  rangeIntensity = std::clamp(rangeIntensity, 0.0f, 1.0f);
  // Once the value rests at 0 or 1 the renderer and material are not touched again.
  if (rangeIntensity != before) {
    ApplyRangeIntensity();
  }
}

void PlayerAvatarController::ApplyRangeIntensity() {
  if (rangeRenderer) {
    // At zero the ring is switched off rather than drawn invisibly.
    rangeRenderer->SetEnabled(rangeIntensity > 0.0f);
  }
  if (rangeMaterial) {
    rangeMaterial->SetFloat(Ula_RangeIntensity, rangeIntensity);
  }
}

// ---------------------------------------------------------------- contact with creatures

bool PlayerAvatarController::IsTouchingCreature(engine::Collider& other) const {
  if (!other.CompareTag("Enemy")) {
    return false;
  }
  if (!theCollider || &other == theCollider) {
    return false;
  }
  // The event names only the other collider, not which of hers it met, so the two shapes are
  // compared directly.
  return engine::ShapesOverlap(theCollider->worldShape(), other.worldShape());
}

void PlayerAvatarController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider && collision.collider->CompareTag("Enemy")) {
    theAgent.InterruptMovement();
  }
}

void PlayerAvatarController::OnCollisionStay(const engine::Collision& collision) {
  // Repeated while the contact lasts, so a walk begun against a creature is interrupted too.
  OnCollisionEnter(collision);
}

// Creature colliders may be triggers; the range sphere's trigger contacts also arrive
// here (it rides on her body), so only a creature touching her own collider counts.
void PlayerAvatarController::OnTriggerEnter(engine::Collider& other) {
  if (IsTouchingCreature(other)) {
    theAgent.InterruptMovement();
  }
}

void PlayerAvatarController::OnTriggerStay(engine::Collider& other) {
  OnTriggerEnter(other);
}

// ---------------------------------------------------------------- level

void PlayerAvatarController::LevelInitialise(CylinderNavGrid* grid) {
  // The agent must advance by the same step FixedUpdate runs at; a step of zero leaves its own
  // value in place.
  if (const float step = engine::Time::fixedDeltaTime(); step > 0.0f) {
    theAgent.stepLength = step;
  }
  theAgent.InitialiseForLevel(grid);
  SyncTransformFromAgent();
  if (AvatarRange) {
    AvatarRange->Reset();
    const WeaponSystem* weapons = Host().GetWeaponSystem();
    AvatarRange->SetRange(weapons ? weapons->GetCombinedCombo().RangePercent : 0.0f);
  }
  rangeIntensity = 0.0f;
  ApplyRangeIntensity();
  // Comes after the pose is copied, because lanterns are placed round the transform they follow,
  // which may be hers.
  CreateLantern();
}

void PlayerAvatarController::SyncTransformFromAgent() {
  // Without a grid the agent has no place in a level, so her transform is left where the scene put
  // it.
  if (!theAgent.theGrid) {
    return;
  }
  transform().SetPositionAndRotation(theAgent.position, theAgent.rotation);
}

void PlayerAvatarController::ShowOnScene() {
  gameObject().SetActive(true);
  // Lanterns are created under her parent, beside her, so her own active state does not reach
  // them.
  for (PlayerAvatarLantern* l : lanternList) {
    if (l) {
      l->gameObject().SetActive(true);
    }
  }
}

void PlayerAvatarController::HideFromScene() {
  gameObject().SetActive(false);
  for (PlayerAvatarLantern* l : lanternList) {
    if (l) {
      l->gameObject().SetActive(false);
    }
  }
}

bool PlayerAvatarController::GotoTowerPlacement(LESpotHooks* tp) {
  // Remembered even if no walk follows, for instance when she already stands there; null clears
  // it.
  currentTowerPlacement = tp;
  if (!tp) {
    return false;
  }
  return GotoPositionByGridAndPosition(tp->GetGridId(), tp->GetSpotPosition(), tp->GetSpotUp());
}

bool PlayerAvatarController::GotoPositionByGridAndPosition(const engine::Vector2& dstGId,
                                                           const engine::Vector3& dstPos,
                                                           const engine::Vector3& dstNorm) {
  // Stops first, so a request refused further down still ends the walk under way.
  theAgent.StopMovement();
  if (!theAgent.theGrid) {
    return false;
  }
  // Already standing on it: no walk, no marker.
  const engine::Vector3 d = theAgent.position - dstPos;
  // Both sides are squared: 1e-8 means a distance of 0.0001 units.
  if (engine::Vec3::Dot(d, d) < AlreadyThereSqr) {
    return false;
  }
  if (!theAgent.SetDestinationByGridAndPosition(dstGId, dstPos, dstNorm)) {
    return false;
  }
  if (LEManager* runner = Runner()) {
    runner->ShowDestinationIndicator(theAgent.DestinationPostion(), theAgent.DestinationNormal());
  }
  return true;
}

bool PlayerAvatarController::IsTowerPlacementInList(const LESpotHooks* tp) const {
  return AvatarRange ? AvatarRange->IsTowerPlacementInList(tp) : false;
}

float PlayerAvatarController::GetCummulativeDistanceTravelled() const {
  return theAgent.GetCummulativeDistanceTravelled();
}

void PlayerAvatarController::CleanupBeforeLoadScene() {
  if (AvatarRange) {
    AvatarRange->Reset();
  }
  rangeIntensity = 0.0f;
}

// ---------------------------------------------------------------- lanterns

void PlayerAvatarController::CreateLantern() {
  // Without player data the ids stay -1 and the count stays 0.
  std::array<int32_t, 5> ids{-1, -1, -1, -1, -1};
  int32_t lanternCount = 0;
  if (PDManager* pd = Host().GetPDManager()) {
    const PDSlotPack& slots = pd->GetData().Slot;
    slots.GetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
    lanternCount = slots.LanternCount();
  }
  CreateLanterns(ids, lanternCount);
}

void PlayerAvatarController::CreateLanterns(const std::array<int32_t, 5>& ids, int32_t lanternCount) {
  // Lanterns of an earlier set-up go away with their list.
  for (PlayerAvatarLantern* l : lanternList) {
    if (l) {
      world().Destroy(&l->gameObject());
    }
  }
  lanternList.clear();

  // At least one, so the angle below never divides by zero.
  const float n = static_cast<float>(std::max(lanternCount, 1));
  for (int32_t id : ids) {
    PlayerAvatarLantern* lantern = CreateLanternGO(id);
    if (!lantern) {
      continue;
    }
    const float k = static_cast<float>(lanternList.size());
    // The place on the circle follows the lanterns made so far, not the slot number, so an empty
    // slot leaves no gap. Three lanterns in slots 0, 2 and 4 stand at 0, 120 and 240 degrees.
    const float angle = 2.0f * engine::Mathf::PI / n * k;
    lantern->circularDistance =
        engine::Vector3(LanternCircleRadius * std::sin(angle), 0.0f, LanternCircleRadius * std::cos(angle));
    lantern->followTranform = LanternTrackingTrans ? LanternTrackingTrans : &transform();
    const engine::Transform& f = *lantern->followTranform;
    // The offset is turned with the followed transform, and the lantern starts at its place on the
    // circle instead of flying in.
    lantern->transform().SetPosition(f.position() + f.rotation() * lantern->circularDistance);
    // Lanterns made while she is hidden start hidden, and ShowOnScene brings them back with her.
    if (!gameObject().activeSelf()) {
      lantern->gameObject().SetActive(false);
    }
    lanternList.push_back(lantern);
  }
}

PlayerAvatarLantern* PlayerAvatarController::CreateLanternGO(int32_t id) {
  LEEngineHost& host = Host();
  const GDManager* gd = host.GetGDManager();
  const GDLanternItem* item = gd ? gd->GetLanternItemById(id) : nullptr;
  if (!item) {
    return nullptr;
  }
  const std::string key = std::to_string(id);
  // The object catalogue names the lantern's template by its id.
  if (const GDAssetPrefab* catalogue = host.GetPrefabCatalogue(); catalogue && !catalogue->GetAsset(key)) {
    return nullptr;
  }
  engine::GameObject* parent = gameObject().parent();
  const LEManager* runner = Runner();
  const LEPrefabs* prefabs = runner ? &runner->Prefabs() : nullptr;
  // The level's own template is preferred; without one the lantern is built from its data item.
  engine::GameObject* go =
      prefabs && prefabs->Has(key) ? prefabs->Create(key, parent) : BuildAvatarLantern(*item, parent);
  if (!go) {
    return nullptr;
  }
  go->SetName(key);
  return go->GetComponent<PlayerAvatarLantern>();
}

}  // namespace ug
