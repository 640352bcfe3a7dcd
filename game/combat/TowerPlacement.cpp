/*
 * Runs a tower spot as a small state machine: an operation checks the status, starts a timed phase
 * and notifies the tower, and Step later finishes that phase. A build goes from Empty through
 * Building to Ready, an upgrade returns to Ready, and a sale ends at Empty with the tower handed
 * to the pool. The three timed phases share one timer and progress ratio, which is why upgrade,
 * boost and sell are refused unless the spot is Ready. Lantern power is remembered on the spot,
 * apart from the tower, so it can be applied again once a busy phase ends.
 */
#include "game/combat/TowerPlacement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/audio/AudioKeys.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerContainer.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDTower.h"
#include "game/data/GDTypes.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/nav/LevelSceneData.h"

namespace ug {

namespace {

// The grow curve where the catalogue has none: straight from 0 to 1.
const GDAnimCurve& DefaultGrow() {
  // Static, because spots keep pointers to this curve.
  static const GDAnimCurve straight = GDAnimCurve::Linear(0, 0, 1, 1);
  return straight;
}

}  // namespace

TowerGrowCurves TowerGrowCurves::From(const GDAssetAnimCurveData* curves) {
  // Each curve falls back on its own when the catalogue, the set, the curve or its keys are
  // missing, so the four pointers are never null.
  auto take = [curves](const char* set, int idx) {
    const AssetData_AnimCurveSet* s = curves ? curves->GetAsset(set) : nullptr;
    const GDAnimCurve* c = s ? s->GetCurve(idx) : nullptr;
    return c && !c->keys.empty() ? c : &DefaultGrow();
  };
  return {take("BuildTower", 0), take("BuildTower", 1), take("UpgradeTower", 0), take("UpgradeTower", 1)};
}

TowerPlacement* TowerPlacement::SetUpSpot(engine::GameObject& spot, const LevelSceneSpot& data) {
  spot.SetTag("TowerPlacement");
  spot.SetLayer(TowerPlacementLayer);
  // Calling this again on a prepared spot adds no second collider or visual; it only refreshes the
  // tag, layer and grid data.
  auto* tp = spot.GetComponent<TowerPlacement>();
  if (!tp) {
    // The collider first, so the placement finds it when it wakes.
    if (!spot.GetComponent<engine::SphereCollider>()) {
      auto* collider = spot.AddComponent<engine::SphereCollider>();
      collider->SetRadius(TouchRadius);
    }
    // The grow-in event scales the first child's first child.
    engine::GameObject* holder = engine::GameObject::Create("Visual", &spot.transform());
    holder->SetLayer(TowerPlacementLayer);
    engine::GameObject* visual = engine::GameObject::Create("Spot", &holder->transform());
    visual->SetLayer(TowerPlacementLayer);
    tp = spot.AddComponent<TowerPlacement>();
  }
  // Copies only the grid placement part of the scene data, leaving the component's tower and
  // status alone.
  static_cast<CylinderGridPlacement&>(*tp) = static_cast<const CylinderGridPlacement&>(data);
  return tp;
}

engine::GameObject* TowerPlacement::SpotObject(const LESpecificData* data, int groupId, int spotIdx) {
  // Bad indexes give null instead of an out-of-range access, so callers can pass ids unchecked.
  if (!data || groupId < 0 || spotIdx < 0 || groupId >= static_cast<int>(data->TheTowerGroup.size())) {
    return nullptr;
  }
  engine::GameObject* group = data->TheTowerGroup[static_cast<size_t>(groupId)];
  if (!group || spotIdx >= group->childCount()) {
    return nullptr;
  }
  return group->GetChild(spotIdx);
}

TowerPlacement* TowerPlacement::Find(const LESpecificData* data, int groupId, int spotIdx) {
  engine::GameObject* spot = SpotObject(data, groupId, spotIdx);
  return spot ? spot->GetComponent<TowerPlacement>() : nullptr;
}

TowerPlacement* TowerPlacement::From(LESpotHooks* spot) {
  return dynamic_cast<TowerPlacement*>(spot);
}

void TowerPlacement::Awake() {
  if (!touchCollider) {
    touchCollider = GetComponent<engine::SphereCollider>();
  }
  if (gameObject().childCount() > 0) {
    engine::GameObject* holder = gameObject().GetChild(0);
    // A first child with no child of its own serves as the visual itself; a spot with no children
    // has none.
    visual = holder && holder->childCount() > 0 ? holder->GetChild(0) : holder;
  }
  grow_ = TowerGrowCurves::From(LEEngineHost::Above(*this).GetAnimCurveCatalogue());
}

void TowerPlacement::RemapReferences(const engine::CloneContext& context) {
  touchCollider = context.Map(touchCollider);
  visual = context.Map(visual);
  // The tower stays with the original spot. A copy that kept the pointer would drive and sell a
  // tower it does not own.
  Tower = nullptr;
  status = TowerPlacementStatus::Empty;
}

void TowerPlacement::Start() {
  if (!touchCollider) {
    touchCollider = GetComponent<engine::SphereCollider>();
  }
  if (touchCollider) {
    touchCollider->SetRadius(TouchRadius);
  }
  // Dressing added to the spot after it was made (the level art) moves under the
  // visual, so the grow-in event scales it with the spot. The visual sits at the
  // spot's origin, so local placements carry over as they are (even when the
  // grow-in has already shrunk the visual to nothing).
  if (visual) {
    // Each pass moves child 1 away, so the next one slides into its place; child 0, which holds
    // the visual, stays. With three children the loop runs twice.
    while (gameObject().childCount() > 1) {
      gameObject().GetChild(1)->transform().SetParent(&visual->transform(), false);
    }
  }
}

void TowerPlacement::Update() {
  Step(engine::Time::deltaTime());
}

engine::Vector3 TowerPlacement::GetSpotPosition() const {
  return transform().position();
}

engine::Vector3 TowerPlacement::GetSpotUp() const {
  return transform().up();
}

engine::Collider* TowerPlacement::GetCollider() const {
  return touchCollider;
}

const GDTowerItem* TowerPlacement::GetTowerData() const {
  return Tower ? Tower->GetWeaponData() : nullptr;
}

const GDTowerItem* TowerPlacement::GetPendingData() const {
  return Tower ? Tower->GetNextWeaponData() : nullptr;
}

// ---------------------------------------------------------------- operations

void TowerPlacement::BuildTower(TowerBase* tb, const GDTowerItem& wd) {
  if (!tb) {
    return;
  }
  if (!IsEmpty()) {
    // A second tower here would leave the first standing outside the pool's reach.
    engine::LogError("TowerPlacement " + name() + ": cannot build on a spot that is not empty");
    return;
  }
  statusTimer = 0;
  statusCompletionRatio = 0;
  Tower = tb;
  tb->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  status = TowerPlacementStatus::Building;
  busyTimer = wd.BuildTime;
  Tower->SetPowerUp(false);
  // The tower gets its record while still inactive, and is switched on only after that.
  Tower->BuildingStarted(wd);
  Tower->gameObject().SetActive(true);
  // Applies the starting scale at once, so the tower does not stand at its former size until the
  // next Step.
  ScaleContainer(*grow_.buildXZ, *grow_.buildY, 0);
  Tower->PlayOnShot(0);
}

void TowerPlacement::BuildTower(LETowerHooks* tower, const GDTowerItem& wd) {
  TowerBase* tb = dynamic_cast<TowerBase*>(tower);
  // A null tower passes through to the other overload, which ignores it; only a non-null object of
  // the wrong type is logged.
  if (tower && !tb) {
    engine::LogError("TowerPlacement " + name() + ": the object given to build is not a tower");
    return;
  }
  BuildTower(tb, wd);
}

bool TowerPlacement::BuildFromPool(const GDTowerItem& wd) {
  // Checked before the pool is asked, because BuildTower would refuse an occupied spot only after
  // a tower had already been taken out.
  if (!IsEmpty()) {
    engine::LogError("TowerPlacement " + name() + ": cannot build on a spot that is not empty");
    return false;
  }
  LEManager* runner = gameObject().GetComponentInParent<LEManager>(true);
  LEPoolHooks* pool = runner ? runner->lemPool : nullptr;
  TowerBase* tb = pool ? dynamic_cast<TowerBase*>(pool->GetFreeTower(wd.PrefabKey)) : nullptr;
  if (!tb) {
    engine::LogError("TowerPlacement " + name() + ": no free tower of " + wd.PrefabKey + " to build");
    return false;
  }
  BuildTower(tb, wd);
  return true;
}

void TowerPlacement::UpgradeTower(const GDTowerItem& wd) {
  if (!Tower) {
    return;
  }
  // An upgrade in the middle of another phase would overwrite the shared timer and status, and
  // that phase would never complete.
  if (!IsReady()) {
    engine::LogError("TowerPlacement " + name() + ": upgrade asked while the spot is busy");
    return;
  }
  status = TowerPlacementStatus::Upgrading;
  statusTimer = 0;
  statusCompletionRatio = 0;
  busyTimer = wd.BuildTime;
  Tower->SetPowerUp(false);
  Tower->UpgradingStarted(wd);
}

void TowerPlacement::BoostTower() {
  if (!Tower) {
    return;
  }
  if (!IsReady()) {
    engine::LogError("TowerPlacement " + name() + ": boost asked while the spot is busy");
    return;
  }
  Tower->BoostTower();
  Tower->PlayEffect(AudioKeys::TowerBoost);
}

void TowerPlacement::SellTower() {
  if (!Tower) {
    return;
  }
  if (!IsReady()) {
    engine::LogError("TowerPlacement " + name() + ": sell asked while the spot is busy");
    return;
  }
  status = TowerPlacementStatus::Selling;
  statusTimer = 0;
  statusCompletionRatio = 0;
  // Drops any pending record, so GetPendingData does not go on offering it during the sale.
  Tower->ClearNextTowerData();
  Tower->SetPowerUp(false);
  Tower->SellingStarted();
  if (touchCollider) {
    touchCollider->SetRadius(TouchRadius);
    // Brings the touch sphere back from the tower's height, where the finished build put it, to
    // the spot's origin.
    touchCollider->SetCenter(engine::Vector3(0));
  }
}

void TowerPlacement::OccupiedByAvatar(bool isOn) {
  if (touchCollider) {
    // The collider is off while the avatar stands here, so touch rays pass the spot by.
    touchCollider->SetEnabled(!isOn);
  }
}

void TowerPlacement::SetLanternPowerUp(bool b) {
  hasLanternPowerUp = b;
  // The tower is powered only while it stands ready; busy states cut the power-up
  // and the end of a build or upgrade sets it again from the avatar's range.
  if (Tower && (!b || IsReady())) {
    Tower->SetPowerUp(b);
  }
}

// ---------------------------------------------------------------- frames

void TowerPlacement::Step(float dt) {
  switch (status) {
    case TowerPlacementStatus::Building:
    case TowerPlacementStatus::Upgrading: {
      // Taken before the status changes, because the completion code below still has to know which
      // phase ended.
      const bool building = status == TowerPlacementStatus::Building;
      statusTimer += dt;
      // A time of zero or less finishes on the first step without dividing. With a build time of 2
      // seconds, 0.5 seconds in gives 0.25.
      statusCompletionRatio = busyTimer > 0 ? std::clamp(statusTimer / busyTimer, 0.0f, 1.0f) : 1.0f;
      if (building) {
        ScaleContainer(*grow_.buildXZ, *grow_.buildY, statusCompletionRatio);
      } else {
        ScaleContainer(*grow_.upgradeXZ, *grow_.upgradeY, statusCompletionRatio);
      }
      if (statusCompletionRatio < 1.0f) {
        break;
      }
      if (!Tower) {
        status = TowerPlacementStatus::Empty;
        break;
      }
      // Must come before SetLanternPowerUp below, which switches the tower's power on only when
      // the spot is Ready.
      status = TowerPlacementStatus::Ready;
      if (building) {
        Tower->BuildingCompleted();
        // The tap target sits on the tower once it stands.
        if (touchCollider) {
          // Only a finished build moves the centre; an upgrade keeps the height already set.
          touchCollider->SetCenter(engine::Vector3(0, Tower->Kind() == TowerKind::Cannon ? 0.12f : 0.1f, 0));
        }
      } else {
        Tower->UpgradingCompleted();
      }
      // Asks again now, since the avatar may have come into or gone out of range while the spot
      // was busy.
      SetLanternPowerUp(AvatarRangeCovers());
      break;
    }
    case TowerPlacementStatus::Selling:
      statusTimer += dt;
      statusCompletionRatio = std::clamp(statusTimer / SellTowerTime, 0.0f, 1.0f);
      if (statusCompletionRatio < 1.0f) {
        break;
      }
      if (Tower) {
        // The tower finishes its sale while still active, then goes back to the pool. The pointer
        // is cleared last because ReturnTowerToPool uses it, and the spot refuses new builds until
        // the status turns Empty.
        Tower->SellingCompleted();
        ReturnTowerToPool();
      }
      Tower = nullptr;
      status = TowerPlacementStatus::Empty;
      break;
    default:
      break;
  }
}

void TowerPlacement::ScaleContainer(const GDAnimCurve& xz, const GDAnimCurve& y, float r) {
  if (!Tower) {
    return;
  }
  // Scales the container when there is one, leaving the tower's own transform alone. The curve
  // values become the local scale itself, so straight curves at 0.25 give a quarter size on all
  // three axes.
  engine::Transform& t = Tower->Container ? Tower->Container->transform() : Tower->transform();
  const float sxz = xz.Evaluate(r);
  t.SetLocalScale(engine::Vector3(sxz, y.Evaluate(r), sxz));
}

bool TowerPlacement::AvatarRangeCovers() const {
  LEManager* runner = gameObject().GetComponentInParent<LEManager>(true);
  LEAvatarHooks* avatar = runner ? runner->avatarService : nullptr;
  // Without an avatar service the last stored flag is the answer, so the power-up simply carries
  // on.
  return avatar ? avatar->IsTowerPlacementInList(this) : hasLanternPowerUp;
}

void TowerPlacement::ReturnTowerToPool() {
  // Needs a non-null Tower, which Step checks. The tower is hidden before the pool gets it, and is
  // hidden even when there is no pool.
  Tower->gameObject().SetActive(false);
  LEManager* runner = gameObject().GetComponentInParent<LEManager>(true);
  if (LEPoolHooks* pool = runner ? runner->lemPool : nullptr) {
    pool->ReturnTower(Tower);
  }
}

}  // namespace ug
