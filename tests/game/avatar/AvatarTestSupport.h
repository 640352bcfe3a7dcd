#pragma once
// A placement spot standing in for the real one in avatar and input tests: it keeps
// what it is told (power-up, menu) and reports its grid id, position and collider.
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/level/LEHooks.h"

namespace avatartest {

class AvatarTestSpot : public engine::Component, public ug::LESpotHooks {
 public:
  engine::Vector2 gridId{0.0f};
  engine::Vector3 pos{0.0f};
  engine::Vector3 up{0.0f, 1.0f, 0.0f};
  engine::Collider* touch = nullptr;
  bool power = false;
  int powerChanges = 0;

  void OccupiedByAvatar(bool) override {}
  void BuildTower(ug::LETowerHooks*, const ug::GDTowerItem&) override {}
  void UpgradeTower(const ug::GDTowerItem&) override {}
  void BoostTower() override {}
  void SellTower() override {}
  engine::Vector2 GetGridId() const override { return gridId; }
  engine::Vector3 GetSpotPosition() const override { return pos; }
  engine::Vector3 GetSpotUp() const override { return up; }
  bool IsEmpty() const override { return true; }
  bool IsReady() const override { return false; }
  const ug::GDTowerItem* GetTowerData() const override { return nullptr; }
  bool BuildFromPool(const ug::GDTowerItem&) override { return false; }
  void SetLanternPowerUp(bool b) override {
    if (b != power) {
      ++powerChanges;
    }
    power = b;
  }
  bool HasPowerUp() const override { return power; }
  void MarkAsMoveHere(bool) override {}
  bool HasMoveHere() const override { return false; }
  engine::Collider* GetCollider() const override { return touch; }
};

// A spot object at `pos` facing `up`, tagged "TowerPlacement", with a trigger sphere
// on the placement layer.
inline AvatarTestSpot* MakeAvatarTestSpot(const engine::Vector2& gridId, const engine::Vector3& pos,
                                          const engine::Vector3& up, float radius = 0.25f) {
  engine::GameObject* go = engine::GameObject::Create("Spot");
  go->SetTag("TowerPlacement");
  go->SetLayer(14);
  go->transform().SetPosition(pos);
  go->transform().SetUp(up);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->SetRadius(radius);
  auto* spot = go->AddComponent<AvatarTestSpot>();
  spot->gridId = gridId;
  spot->pos = pos;
  spot->up = up;
  spot->touch = sphere;
  return spot;
}

}  // namespace avatartest
