#pragma once
// The peashooter: up to four peas orbit the tower; it fires them in quick bursts at
// its target and then regrows them one at a time, one per reload time.
#include <array>

#include "game/combat/TowerBaseTargetting.h"

namespace engine {
class GameObject;
}

namespace ug {

class Bullet;
class LEPrefabs;

class TowerPeashooter : public TowerBaseTargetting {
 public:
  static constexpr int BulletPeashooterId = 0;
  static constexpr float BulletTrailMaxTime = 0.5f;
  static constexpr int DisplayCount = 4;
  static constexpr float OrbitRadius = 0.1f;
  static constexpr float RotatorDegreesPerSecond = 180.0f;

  TowerPeashooter() : TowerBaseTargetting(TowerKind::Peashooter) {}
  // The display peas are built from `prefabs` when the tower wakes.
  explicit TowerPeashooter(const LEPrefabs* prefabs) : TowerPeashooter() { bulletPrefabs = prefabs; }

  void Awake() override;
  void Start() override;
  void Update() override;
  bool IsReadyToFire() const override;
  void ResetReloadTimer() override;
  void BuildingStarted(const GDTowerItem& nextWD) override;
  void BuildingCompleted() override;
  void UpgradingCompleted() override;

  // Shows the first n display peas on their circle (n = the record's SpecialValue).
  void SetMaxProjectile(int projectileCount);

  // Where the display peas are built from (set by the tower's builder); none without.
  const LEPrefabs* bulletPrefabs = nullptr;

  int MaxProjectile() const { return maxProjectile; }
  int AvailableProjectile() const { return availableProjectile; }
  float ConsecutiveFireTimer() const { return consecutiveFireTimer; }
  float RotatorAngle() const { return rotatorAngle; }
  Bullet* DisplayProjectile(int i) const { return bulletList[static_cast<size_t>(i)]; }

  float ConsecutiveFireTime = 0.5f;
  engine::GameObject* RotatorGO = nullptr;

 private:
  void SetDisplayScale(int i, float s);
  void SetDisplayTrail(int i, float t);

  std::array<Bullet*, DisplayCount> bulletList{};
  int maxProjectile = 0;
  int availableProjectile = 0;
  float consecutiveFireTimer = 0;
  float rotatorAngle = 0;
};

}  // namespace ug
