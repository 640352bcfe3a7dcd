// Placement spots: the build, upgrade and sell sequences, the spot's emptiness
// through them, the avatar's power-up handed to the tower, the touch collider, and
// the level scene turning every baked spot into a placement.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/avatar/AvatarPrefabs.h"
#include "game/avatar/PlayerAvatarController.h"
#include "game/data/GDAnimCurve.h"
#include "game/core/LELevelScene.h"
#include "game/level/LESpecificData.h"
#include "tests/game/hud/TowerActionFixture.h"

namespace ugtest {
namespace {

using ug::TowerPlacementStatus;

using TowerPlacementSpotTest = TowerActionTest;

// Step() is called on the spot directly, so the progress follows from the numbers given here and
// not from the frame loop.
TEST_F(TowerPlacementSpotTest, BuildReportsProgressAndPowersUpOnlyWhenComplete) {
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  // Covered before there is a tower, so the power-up seen at the end must come from coverage the
  // spot remembered.
  avatar.Cover(tp, true);                             // she stands there throughout
  ASSERT_TRUE(tp->BuildFromPool(Data(tower::Pea1)));  // BuildTime 3
  RecordingTower* t = TowerAt(0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->gameObject().activeSelf());
  // The spot counts as taken from the first moment of the build, not from its completion.
  EXPECT_FALSE(tp->IsEmpty());

  tp->Step(1.5f);
  EXPECT_EQ(tp->GetStatus(), TowerPlacementStatus::Building);
  // 1.5 of the record's 3 seconds gives 0.5.
  EXPECT_FLOAT_EQ(tp->GetProgressRatio(), 0.5f);
  EXPECT_FALSE(t->HasPowerUp());
  // The tower has no weapon record until the build completes.
  EXPECT_EQ(t->GetWeaponData(), nullptr);
  // Her range reporting the spot again mid-build does not power the unfinished tower.
  avatar.Cover(tp, true);
  EXPECT_FALSE(t->HasPowerUp());

  // 1.5 + 1.5 is exactly 3 in floating point, so the build completes on this step.
  tp->Step(1.5f);
  EXPECT_EQ(tp->GetStatus(), TowerPlacementStatus::Ready);
  // No Cover() call came since the one in mid-build, so the spot itself passes the power-up on
  // when the tower is ready.
  EXPECT_TRUE(t->HasPowerUp());
  ASSERT_NE(tp->GetTowerData(), nullptr);
  EXPECT_EQ(tp->GetTowerData()->Id, tower::Pea1);
  // The tap target sits on the standing tower.
  EXPECT_FLOAT_EQ(static_cast<engine::SphereCollider*>(tp->GetCollider())->center().y, 0.1f);
}

// The counterpart of the test above: what counts is the coverage when the build completes, not
// when it began.
TEST_F(TowerPlacementSpotTest, SpotLeftDuringBuildGetsNoPowerUp) {
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  avatar.Cover(tp, true);
  ASSERT_TRUE(tp->BuildFromPool(Data(tower::Cannon1)));
  tp->Step(0.5f);
  avatar.Cover(tp, false);
  Finish(tp);
  EXPECT_TRUE(tp->IsReady());
  EXPECT_FALSE(TowerAt(0)->HasPowerUp());
  EXPECT_FALSE(tp->HasPowerUp());
  // A cannon's tap target sits a little higher.
  EXPECT_FLOAT_EQ(static_cast<engine::SphereCollider*>(tp->GetCollider())->center().y, 0.12f);
}

TEST_F(TowerPlacementSpotTest, UpgradeCutsPowerUpAndRestoresItFromTheAvatarRange) {
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  // Here the tower stands before the avatar covers the spot, so a ready tower must take the
  // power-up straight from the coverage change.
  Stand(0, tower::Pea1);
  avatar.Cover(tp, true);
  RecordingTower* t = TowerAt(0);
  EXPECT_TRUE(t->HasPowerUp());

  tp->UpgradeTower(Data(tower::Pea2));  // BuildTime 2
  EXPECT_EQ(tp->GetStatus(), TowerPlacementStatus::Upgrading);
  EXPECT_FALSE(t->HasPowerUp());
  // During the upgrade the new record is held as pending; it becomes the tower's data on
  // completion, checked below.
  ASSERT_NE(tp->GetPendingData(), nullptr);
  EXPECT_EQ(tp->GetPendingData()->Id, tower::Pea2);
  tp->Step(1.0f);
  // The time comes from the new level's record: 1 of its 2 seconds is 0.5.
  EXPECT_FLOAT_EQ(tp->GetProgressRatio(), 0.5f);
  tp->Step(1.0f);
  EXPECT_TRUE(tp->IsReady());
  EXPECT_EQ(tp->GetTowerData()->Id, tower::Pea2);
  // Same `t` as before the upgrade: the tower is upgraded in place, and its power-up returns
  // without another Cover() call.
  EXPECT_TRUE(t->HasPowerUp());
}

TEST_F(TowerPlacementSpotTest, SellEmptiesTheSpotAfterTwoSecondsAndReturnsTheTower) {
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  Stand(0, tower::Pea1);
  avatar.Cover(tp, true);
  RecordingTower* t = TowerAt(0);
  ASSERT_TRUE(t->HasPowerUp());
  // The baseline for the empty list below, which then proves that the tower went back to the pool.
  ASSERT_EQ(pool->GetActiveTowers().size(), 1u);

  tp->SellTower();
  EXPECT_EQ(tp->GetStatus(), TowerPlacementStatus::Selling);
  EXPECT_FALSE(t->HasPowerUp());  // lost at once although she still covers the spot
  // The spot stays taken while the sale runs; 1.9 of the 2 seconds are not enough to free it.
  EXPECT_FALSE(tp->IsEmpty());
  tp->Step(1.9f);
  EXPECT_FALSE(tp->IsEmpty());
  tp->Step(0.1f);
  EXPECT_TRUE(tp->IsEmpty());
  EXPECT_EQ(tp->GetTower(), nullptr);
  // The tower object is switched off and not destroyed, which is why `t` can still be read here.
  EXPECT_FALSE(t->gameObject().activeSelf());
  EXPECT_TRUE(pool->GetActiveTowers().empty());
  // The collider's centre is back on the bark.
  EXPECT_FLOAT_EQ(static_cast<engine::SphereCollider*>(tp->GetCollider())->center().y, 0.0f);

  // The returned tower can be built again.
  ASSERT_TRUE(tp->BuildFromPool(Data(tower::Pea1)));
  EXPECT_NE(tp->GetTower(), nullptr);
}

TEST_F(TowerPlacementSpotTest, BusySpotRefusesOtherOperations) {
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  ASSERT_TRUE(tp->BuildFromPool(Data(tower::Pea1)));
  RecordingTower* first = TowerAt(0);
  // A second build would strand the first tower outside the pool.
  EXPECT_FALSE(tp->BuildFromPool(Data(tower::Cannon1)));
  // The refused build must leave the spot's tower pointer alone, not just return false.
  EXPECT_EQ(TowerAt(0), first);
  // The refusal of these three calls shows only in what stays the same: the status, the boost
  // count and the number of active towers.
  tp->UpgradeTower(Data(tower::Pea2));
  tp->SellTower();
  tp->BoostTower();
  EXPECT_EQ(tp->GetStatus(), TowerPlacementStatus::Building);
  EXPECT_EQ(first->boosts, 0);
  EXPECT_EQ(pool->GetActiveTowers().size(), 1u);
  Finish(tp);
  // The same call that was ignored above now goes through, so it was the running build that
  // blocked it.
  tp->BoostTower();
  EXPECT_EQ(first->boosts, 1);
}

TEST_F(TowerPlacementSpotTest, AvatarOnSpotDisablesItsTouchCollider) {
  StartLevel();
  ug::TowerPlacement* tp = spots[1];
  ASSERT_NE(tp->GetCollider(), nullptr);
  EXPECT_TRUE(tp->GetCollider()->enabled());
  // Occupying is separate from covering: this switches the touch collider, while Cover() in the
  // other tests governs the power-up.
  tp->OccupiedByAvatar(true);
  EXPECT_FALSE(tp->GetCollider()->enabled());
  tp->OccupiedByAvatar(false);
  EXPECT_TRUE(tp->GetCollider()->enabled());
}

TEST_F(TowerPlacementSpotTest, GrowCurvesScaleTheTowerContainer) {
  ug::GDAssetAnimCurveData curves;
  ug::AssetData_AnimCurveSet set;
  set.key = "BuildTower";
  // The first curve scales x and z from 0 to 2, the second scales y from 1 to 3, both over a
  // progress of 0 to 1. Different ranges make swapped curves show up.
  set.CurveList = {ug::GDAnimCurve::Linear(0, 0, 1, 2), ug::GDAnimCurve::Linear(0, 1, 1, 3)};
  curves.AssetList = {set};
  // Called after AssetList is filled, so that the set can be found by its key.
  curves.UpdateInternalData();
  host.animCurves = &curves;
  StartLevel();
  ug::TowerPlacement* tp = spots[0];
  ASSERT_TRUE(tp->BuildFromPool(Data(tower::Pea1)));
  // Half of the 3 second build: x and z are 0 + 0.5 x 2 = 1, y is 1 + 0.5 x 2 = 2.
  tp->Step(1.5f);
  const engine::Vector3 s = TowerAt(0)->Container->transform().localScale();
  EXPECT_FLOAT_EQ(s.x, 1.0f);
  EXPECT_FLOAT_EQ(s.y, 2.0f);
  EXPECT_FLOAT_EQ(s.z, 1.0f);
  // The upgrade set is absent: the upgrade keeps its straight default.
  EXPECT_FLOAT_EQ(tp->GrowCurves().upgradeXZ->Evaluate(0.25f), 0.25f);
}

// With the level's own avatar: her range trigger finds the spots' touch colliders.
TEST_F(TowerPlacementSpotTest, TheLevelsAvatarPowersTheSpotsInHerRange) {
  engine::PhysicsWorld physics;
  physics.MakeCurrent();
  physics.AttachTo(loop);
  // Must come before StartLevel, which makes the avatar through the registered builder; the
  // message below names this as the cause when the component is absent.
  ug::RegisterAvatarPrefabs(session.Prefabs());
  StartLevel();
  ASSERT_NE(runner->AvatarObject(), nullptr);
  auto* ula = runner->AvatarObject()->GetComponent<ug::PlayerAvatarController>();
  ASSERT_NE(ula, nullptr) << "the level's avatar builder is not registered";
  // The real controller now answers for the avatar. Cover() is not used in this test, so the
  // power-up can come only from her trigger.
  runner->avatarService = ula;
  const engine::Vector3 at = runner->AvatarObject()->transform().position();
  // One spot is put within her reach and the other 50 units away, after the level has started, so
  // the frames below are needed for physics to see the moves.
  spots[0]->transform().SetPosition(at + engine::Vector3(0, 0.1f, 0));
  spots[1]->transform().SetPosition(at + engine::Vector3(50, 0, 0));
  Frames(3);
  // The spot itself holds the power-up while still empty; a tower built on it later receives it.
  EXPECT_TRUE(spots[0]->HasPowerUp());
  EXPECT_FALSE(spots[1]->HasPowerUp());

  ASSERT_TRUE(spots[0]->BuildFromPool(Data(tower::Pea1)));
  Finish(spots[0]);
  EXPECT_TRUE(TowerAt(0)->HasPowerUp());
  // She stands on the spot: it cannot be tapped, and its tower stays powered.
  spots[0]->OccupiedByAvatar(true);
  // Her range finds spots by their touch colliders, and occupying has just disabled this one.
  // These frames give physics the chance to report that as an exit, which must not cut the power.
  Frames(2);
  EXPECT_TRUE(TowerAt(0)->HasPowerUp());
}

TEST_F(TowerPlacementSpotTest, ACopiedSpotUsesItsOwnColliderAndVisual) {
  engine::GameObject* go = world.CreateGameObject("Spot");
  ug::TowerPlacement::SetUpSpot(*go, ug::LevelSceneSpot{});
  // Pointers copied as they are would still lead to the original spot, so both checks below
  // compare with objects inside the copy.
  engine::GameObject* copy = engine::Instantiate(*go, nullptr);
  auto* tp = copy->GetComponent<ug::TowerPlacement>();
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(&tp->GetCollider()->gameObject(), copy);
  EXPECT_EQ(tp->GetVisual(), copy->GetChild(0)->GetChild(0));
}

TEST_F(TowerPlacementSpotTest, DressingAddedLaterGrowsWithTheSpotVisual) {
  engine::GameObject* go = world.CreateGameObject("Spot");
  ug::TowerPlacement* tp = ug::TowerPlacement::SetUpSpot(*go, ug::LevelSceneSpot{});
  // Attached to the spot's root, beside the branch that holds the visual, where the visual's
  // scaling would not reach it.
  engine::GameObject* art = world.CreateGameObject("SpotArt", &go->transform());
  art->transform().SetLocalPosition(engine::Vector3(0, 0.01f, 0));
  // With a parent scale of zero, no local scale can preserve the world size, so the move has to
  // carry the local position and scale over unchanged: 0.01 and 1 below.
  tp->GetVisual()->transform().SetLocalScale(engine::Vector3(0));  // the grow-in has started
  Frames(1);
  // The art is no longer a child of the root; the frame moved it under the visual without a call
  // from the test.
  EXPECT_EQ(go->childCount(), 1);
  EXPECT_EQ(&art->transform().parent()->gameObject(), tp->GetVisual());
  EXPECT_FLOAT_EQ(art->transform().localPosition().y, 0.01f);
  EXPECT_FLOAT_EQ(art->transform().localScale().x, 1.0f);
}

TEST_F(TowerPlacementSpotTest, LevelSceneMakesEveryBakedSpotAPlacement) {
  auto data = std::make_shared<ug::LevelSceneData>();
  data->SceneName = "SpotTest";
  for (int g = 0; g < 2; ++g) {
    ug::LevelSceneTowerGroup group;
    // Groups of unequal size, 2 and 3 spots, so a mix-up of group and index would show.
    for (int i = 0; i < 2 + g; ++i) {
      ug::LevelSceneSpot spot;
      spot.Id = "TP" + std::to_string(g) + "_" + std::to_string(i);
      // The grid id is (index, group), the reverse of the order in which Find() takes them.
      spot.GridId = engine::Vector2(static_cast<float>(i), static_cast<float>(g));
      spot.Position = engine::Vector3(0, 1.0f + static_cast<float>(i), 1);
      group.Spots.push_back(spot);
    }
    data->TowerGroups.push_back(group);
  }
  ug::LELevelSceneParts parts = ug::LELevelScene::BuildFromData(session, data);
  ASSERT_NE(parts.data, nullptr);
  int found = 0;
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < 2 + g; ++i) {
      ug::TowerPlacement* tp = ug::TowerPlacement::Find(parts.data, g, i);
      ASSERT_NE(tp, nullptr) << g << "/" << i;
      ++found;
      EXPECT_EQ(tp->GetGridId(), engine::Vector2(static_cast<float>(i), static_cast<float>(g)));
      EXPECT_EQ(tp->gameObject().layer(), ug::TowerPlacementLayer);
      EXPECT_TRUE(tp->CompareTag("TowerPlacement"));
      auto* collider = dynamic_cast<engine::SphereCollider*>(tp->GetCollider());
      ASSERT_NE(collider, nullptr);
      EXPECT_FLOAT_EQ(collider->radius(), ug::TowerPlacement::TouchRadius);
      // The grow-in event scales the first child's first child.
      ASSERT_GT(tp->gameObject().childCount(), 0);
      ASSERT_GT(tp->gameObject().GetChild(0)->childCount(), 0);
      // The visual must be exactly this object, since the grow-in finds it by position in the
      // hierarchy and not by name.
      EXPECT_EQ(tp->GetVisual(), tp->gameObject().GetChild(0)->GetChild(0));
      EXPECT_TRUE(tp->IsEmpty());
    }
  }
  // 2 + 3 spots over the two groups.
  EXPECT_EQ(found, 5);
  // One past the end each way: group 0 holds indices 0 and 1, and the groups are 0 and 1. Find()
  // answers null for both.
  EXPECT_EQ(ug::TowerPlacement::Find(parts.data, 0, 2), nullptr);
  EXPECT_EQ(ug::TowerPlacement::Find(parts.data, 2, 0), nullptr);
}

}  // namespace
}  // namespace ugtest
