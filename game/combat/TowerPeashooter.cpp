/*
 * Keeps a small magazine of peas and shows it as display bullets circling the tower. The count of
 * ready peas is also the index of the one growing: slots below it are full size, and that slot is
 * scaled up by Update. Firing lowers the count and regrowth raises it, while the build and upgrade
 * events set the capacity. Display slots may be null, so the code that touches them checks first.
 */
#include "game/combat/TowerPeashooter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/combat/Bullet.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEPrefabs.h"

namespace ug {

namespace {

// The first projectile template of the catalogue, else the peashooter's own.
std::string DisplayProjectileKey(LEEngineHost& host, const LEPrefabs& prefabs) {
  if (const GDAssetPrefab* cat = host.GetPrefabCatalogue()) {
    for (const AssetData_Prefab& e : cat->AssetList) {
      // The prefab must exist as well as carry the tag, since the key is handed straight to
      // Create.
      if (e.tag == GDATag::Projectile && prefabs.Has(e.key)) {
        return e.key;
      }
    }
  }
  return "BulletPeashooter";
}

}  // namespace

void TowerPeashooter::Awake() {
  TowerBaseTargetting::Awake();
  if (!RotatorGO) {
    if (engine::Transform* t = transform().Find("Rotator")) {
      RotatorGO = &t->gameObject();
    }
  }
  if (!RotatorGO) {
    RotatorGO = engine::GameObject::Create("Rotator", &transform());
  }
  // A filled first slot means the peas were already made, so waking again does not create a second
  // set.
  if (bulletList[0] || !bulletPrefabs) {
    return;
  }
  // The catalogue of the level it is built in (the pool above it is under the runner).
  const std::string key = DisplayProjectileKey(LEEngineHost::Above(*this), *bulletPrefabs);
  for (int i = 0; i < DisplayCount; ++i) {
    engine::GameObject* go = bulletPrefabs->Create(key, RotatorGO);
    Bullet* b = go ? go->GetComponent<Bullet>() : nullptr;
    if (!b) {
      continue;
    }
    b->Init();
    go->SetActive(false);
    bulletList[static_cast<size_t>(i)] = b;
  }
}

void TowerPeashooter::Start() {
  TowerBaseTargetting::Start();
  // Set after the base Start so that this choice is the one that stands.
  targetMode = TargettingMethod::Furthest;
}

void TowerPeashooter::SetDisplayScale(int i, float s) {
  if (Bullet* b = bulletList[static_cast<size_t>(i)]) {
    b->transform().SetLocalScale(engine::Vector3(s, s, s));
  }
}

void TowerPeashooter::SetDisplayTrail(int i, float t) {
  if (Bullet* b = bulletList[static_cast<size_t>(i)]) {
    b->SetTrailTime(t);
  }
}

void TowerPeashooter::SetMaxProjectile(int projectileCount) {
  // Row n holds the unit-circle places for n peas, spaced evenly. With three peas, pea 1 lands at
  // (0.0866, 0, -0.05) after the orbit radius is applied.
  static const std::array<std::array<engine::Vector3, 4>, 5> Layout{{
      {},
      {{{0, 0, 1}}},
      {{{0, 0, 1}, {0, 0, -1}}},
      {{{0, 0, 1}, {0.866f, 0, -0.5f}, {-0.866f, 0, -0.5f}}},
      {{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}}},
  }};
  const int n = std::clamp(projectileCount, 0, DisplayCount);
  maxProjectile = n;
  // A smaller capacity drops surplus ready peas, while a larger one keeps the ready count. Going
  // from 2 to 3 with both ready leaves peas 0 and 1 full and starts pea 2 at scale 0.
  availableProjectile = std::min(availableProjectile, n);
  for (int i = 0; i < DisplayCount; ++i) {
    Bullet* b = bulletList[static_cast<size_t>(i)];
    if (!b) {
      continue;
    }
    const bool shown = i < n;
    b->gameObject().SetActive(shown);
    if (!shown) {
      continue;
    }
    b->transform().SetLocalPosition(Layout[static_cast<size_t>(n)][static_cast<size_t>(i)] * OrbitRadius);
    if (thisTowerData) {
      b->SetVisualDisplayOnly(*thisTowerData);
    }
    const bool grown = i < availableProjectile;
    SetDisplayScale(i, grown ? 1.0f : 0.0f);
    SetDisplayTrail(i, grown ? BulletTrailMaxTime : 0.0f);
  }
}

void TowerPeashooter::BuildingStarted(const GDTowerItem& nextWD) {
  TowerBaseTargetting::BuildingStarted(nextWD);
  // A tower from the pool starts with no peas, whatever it held when it was sold.
  availableProjectile = 0;
  consecutiveFireTimer = 0;
  SetMaxProjectile(0);
}

void TowerPeashooter::BuildingCompleted() {
  TowerBaseTargetting::BuildingCompleted();
  // BuildingStarted emptied the magazine, so the new peas all start at scale 0 and grow in turn.
  SetMaxProjectile(thisTowerData ? static_cast<int>(thisTowerData->SpecialValue) : 0);
}

void TowerPeashooter::UpgradingCompleted() {
  TowerBaseTargetting::UpgradingCompleted();
  SetMaxProjectile(thisTowerData ? static_cast<int>(thisTowerData->SpecialValue) : 0);
}

bool TowerPeashooter::IsReadyToFire() const {
  return consecutiveFireTimer <= 0 && availableProjectile > 0;
}

void TowerPeashooter::ResetReloadTimer() {
  if (!thisTowerData) {
    return;
  }
  // With 3 of 4 ready, pea 3 is hidden, the count falls to 2, and pea 2 becomes the one Update
  // grows next.
  if (availableProjectile < maxProjectile) {
    // The pea still growing starts over.
    SetDisplayScale(availableProjectile, 0);
    SetDisplayTrail(availableProjectile, 0);
  }
  reloadTimer += thisTowerData->ReloadTime;
  consecutiveFireTimer += ConsecutiveFireTime;
  availableProjectile = std::max(0, availableProjectile - 1);
}

void TowerPeashooter::Update() {
  // The camera facing value and the record test of every tower, without its reload:
  // the peashooter's reload regrows peas.
  UpdateFacing();
  const float dt = DeltaTime();
  if (dt <= 0 || !thisTowerData) {
    return;
  }
  // The lower bound stops idle time from building up credit for faster shots, and the upper bound
  // limits the gap to one interval.
  consecutiveFireTimer = std::clamp(consecutiveFireTimer - dt, 0.0f, ConsecutiveFireTime);
  if (availableProjectile < maxProjectile) {
    UpdateReloadTimer();
    const float rt = thisTowerData->ReloadTime;
    // A reload time of zero or less counts as fully grown, which also avoids the division.
    const float r = rt > 0 ? 1.0f - reloadTimer / rt : 1.0f;
    const float s = r * r;
    SetDisplayScale(availableProjectile, s);
    // The trail lags behind the size: at half the reload the scale is 0.25 but the trail time only
    // 0.03125.
    SetDisplayTrail(availableProjectile, s * s * BulletTrailMaxTime);
    if (reloadTimer <= 0) {
      reloadTimer = rt;
      ++availableProjectile;
    }
  }
  rotatorAngle = std::fmod(rotatorAngle + RotatorDegreesPerSecond * dt, 360.0f);
  if (RotatorGO) {
    RotatorGO->transform().SetLocalEulerAngles(engine::Vector3(0, rotatorAngle, 0));
  }
  // Runs after regrowth, so a pea finished in this frame already counts in IsReadyToFire.
  TargetAndAttack();
}

}  // namespace ug
