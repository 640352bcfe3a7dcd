// Tower and bullet builders: each catalogue key gives its tower kind with the parts its
// set-up looks for, and a creature walking into a built tower's range is reported by
// the physics trigger.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/TowerCannon.h"
#include "game/combat/TowerChain.h"
#include "game/combat/TowerContainer.h"
#include "game/combat/TowerPeashooter.h"
#include "game/combat/TowerPoison.h"
#include "game/combat/TowerSlow.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "tests/game/combat/CombatFixture.h"

namespace ugtest {
namespace {

using CombatPrefabsTest = CombatTest;

// Checks what the builders attach by themselves: no tower here is given a record or started, so a
// part missing from this list was not made by prefabs.Create.
TEST_F(CombatPrefabsTest, EveryTowerKeyBuildsItsKindWithRangeTriggerBodyAnimatorAndContainer) {
  struct Case {
    const char* key;
    ug::TowerKind kind;
    // Expected BoostText->DecimalPoint: 1 for the slow and poison towers, 0 for the other three.
    int boostDecimals;
  };
  for (const Case& tc :
       {Case{"TowerPeashooter", ug::TowerKind::Peashooter, 0}, Case{"TowerSlow", ug::TowerKind::Slow, 1},
        Case{"TowerCannon", ug::TowerKind::Cannon, 0}, Case{"TowerPoison", ug::TowerKind::Poison, 1},
        Case{"TowerChain", ug::TowerKind::Chain, 0}}) {
    // The five cases share the same lines below, so the trace is what tells which key failed.
    SCOPED_TRACE(tc.key);
    engine::GameObject* go = prefabs.Create(tc.key, nullptr);
    // The pointers that later lines dereference are asserted, which ends the test on a null; the
    // plain expectations let the remaining parts still be reported.
    ASSERT_NE(go, nullptr);
    auto* t = go->GetComponent<ug::TowerBase>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Kind(), tc.kind);
    EXPECT_TRUE(go->CompareTag("Tower"));
    ASSERT_NE(t->rangeCollider, nullptr);
    EXPECT_TRUE(t->rangeCollider->isTrigger);
    EXPECT_EQ(t->rangeCollider->layer(), ug::TowerRangeLayer);
    // The walking-creature test below gives its creature a collider and no body, so the body in
    // that pair has to come from the tower.
    ASSERT_NE(go->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(go->GetComponent<engine::Rigidbody>()->isKinematic);
    ASSERT_NE(t->Container, nullptr);
    EXPECT_EQ(t->Container->gameObject().layer(), ug::TowerCollisionLayer);
    ASSERT_NE(t->towerCollider, nullptr);
    ASSERT_NE(t->towerRigidbody, nullptr);
    // The tower carries two bodies. A builder that pointed towerRigidbody at the root's kinematic
    // one would pass the null check above and fail here.
    EXPECT_NE(t->towerRigidbody, go->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(t->Container->BuildParticles.size(), 5u);
    ASSERT_NE(t->animator, nullptr);
    EXPECT_NE(t->animator->controller(), nullptr);
    EXPECT_NE(t->SoundSource, nullptr);
    ASSERT_NE(t->BoostText, nullptr);
    EXPECT_EQ(t->BoostText->DecimalPoint, tc.boostDecimals);
  }
  // Kind-specific parts.
  auto* pea = prefabs.Create("TowerPeashooter", nullptr)->GetComponent<ug::TowerPeashooter>();
  // Direct children of the rotator, compared by transform address, so the display projectiles turn
  // along with it.
  for (int i = 0; i < ug::TowerPeashooter::DisplayCount; ++i) {
    ASSERT_NE(pea->DisplayProjectile(i), nullptr);
    EXPECT_EQ(pea->DisplayProjectile(i)->transform().parent(), &pea->RotatorGO->transform());
  }
  EXPECT_NE(prefabs.Create("TowerCannon", nullptr)->GetComponent<ug::TowerCannon>()->ProjectileTransform,
            nullptr);
  EXPECT_NE(prefabs.Create("TowerChain", nullptr)->GetComponent<ug::TowerChain>()->ParticleRenderer, nullptr);
}

// The key does not limit the looks: each of the three bullets has the same set of three, and
// SetBulletVisual picks one by index.
TEST_F(CombatPrefabsTest, EveryBulletKeyCarriesAllThreeLooksWithTheLineLast) {
  for (const char* key : {"BulletPeashooter", "BulletCannon", "BulletChain"}) {
    SCOPED_TRACE(key);
    engine::GameObject* go = prefabs.Create(key, nullptr);
    ASSERT_NE(go, nullptr);
    auto* b = go->GetComponent<ug::Bullet>();
    ASSERT_NE(b, nullptr);
    // Init comes before the looks and the chain data are read, in the same order as the fixture's
    // Bullets().
    b->Init();
    ASSERT_EQ(b->BulletInternalData.size(), 3u);
    EXPECT_NE(b->BulletInternalData.back().LineRend, nullptr);
    // The chain data points at the last look's own renderer rather than at a second one, so the
    // line that is drawn belongs to the look that is shown or hidden.
    EXPECT_EQ(b->ChainData().lineRend, b->BulletInternalData.back().LineRend);
    EXPECT_NE(b->SFXTravel, nullptr);
    EXPECT_NE(b->SFXImpact, nullptr);
    // Showing one look hides the others.
    b->SetBulletVisual(1, 4);
    EXPECT_FALSE(b->BulletInternalData[0].GeomGO->activeSelf());
    EXPECT_TRUE(b->BulletInternalData[1].GeomGO->activeSelf());
    EXPECT_FALSE(b->BulletInternalData[2].GeomGO->activeSelf());
    // The second argument indexes ScaleOffsets: look 1 with 4 gets its initial scale times
    // ScaleOffsets[4]. Both factors are read from the bullet, so this pins the formula and not the
    // tuning numbers.
    EXPECT_FLOAT_EQ(b->BulletInternalData[1].GeomGO->transform().localScale().x,
                    b->BulletInternalData[1].initialScale.x * b->BulletInternalData[1].ScaleOffsets[4]);
  }
}

TEST_F(CombatPrefabsTest, WithArtInUseTowersShowTheirModelPerLevelAndBulletsTheirLooks) {
  auto art = ug::GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
  ASSERT_TRUE(art);
  // Set before the first Create, so the builders run with the art in use. Only a pointer to the
  // local `art` is handed over.
  ug::LevelArt::Use(&*art);
  // Clears the art however the test ends, including an early return from a failed ASSERT. It is
  // declared after `art` and so destroyed before it, which keeps LevelArt from pointing at a
  // destroyed object and from dressing later tests.
  struct NoArtAfter {
    ~NoArtAfter() { ug::LevelArt::Use(nullptr); }
  } noArtAfter;
  auto* t = prefabs.Create("TowerCannon", nullptr)->GetComponent<ug::TowerCannon>();
  // This renderer pointer is kept across the upgrade below: the same renderer is expected to
  // change its mesh.
  engine::MeshRenderer* mesh = t->Container->TheMeshRenderer1;
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(t->Container->TheMaterial1, nullptr);
  t->BuildingStarted(CombatTower(ug::HardedBaseTowerCode::Cannon)
                         .Damage(10)
                         .Range(2)
                         .ReloadTime(1)
                         .Splash(0.5f)
                         .BulletVisualId(1));
  t->BuildingCompleted();
  // A copy of the mesh handle taken once level 1 stands, so the upgrade replacing mesh->mesh does
  // not change it.
  const auto level1 = mesh->mesh;
  // Consecutive ids are consecutive levels, so Cannon + 1 is the level 2 record.
  t->UpgradingStarted(CombatTower(ug::HardedBaseTowerCode::Cannon + 1)
                          .Damage(10)
                          .Range(2)
                          .ReloadTime(1)
                          .Splash(0.5f)
                          .BulletVisualId(1));
  t->UpgradingCompleted();
  EXPECT_NE(mesh->mesh, level1);  // a level band more
  EXPECT_FLOAT_EQ(t->Container->TheMaterial1->GetFloat(engine::Shader::PropertyToID("_Level")), 0.4f);
  // No frame runs between this call and the check, so the material value has to be written at
  // once.
  t->SetPowerUp(true);
  EXPECT_FLOAT_EQ(t->Container->TheMaterial1->GetFloat(engine::Shader::PropertyToID("_Powerup")), 1.0f);

  auto* b = prefabs.Create("BulletPeashooter", nullptr)->GetComponent<ug::Bullet>();
  b->Init();
  // Looks 0 and 1 need a mesh; the last look is the chain's line, checked in the test above.
  EXPECT_NE(b->BulletInternalData[0].meshRenderer, nullptr);
  EXPECT_NE(b->BulletInternalData[1].meshRenderer, nullptr);
}

TEST_F(CombatPrefabsTest, ACreatureWalkingIntoTheRangeIsReportedAndForgottenWhenItLeaves) {
  // The only test here with a physics world. Attaching it to the loop lets Frames() drive it, so
  // the range events come from real overlaps and not from direct calls.
  engine::PhysicsWorld physics;
  physics.MakeCurrent();
  physics.AttachTo(loop);
  // Bullets() is not called, so the fake level's pool is empty and a request for a shot gets null.
  // Only the range tracking is at work.
  auto* t = Tower<ug::TowerCannon>("TowerCannon", CombatTower(ug::HardedBaseTowerCode::Cannon)
                                                      .Damage(10)
                                                      .Range(2)
                                                      .ReloadTime(1)
                                                      .Splash(0.5f)
                                                      .BulletVisualId(1));
  // A creature like the game's: a collider on the creature layer, no body of its own.
  FakeCreature* c = Creature({0, 0, 3});
  c->gameObject().SetLayer(9);
  // Small enough that both later positions are clear of the edge at 2: at 1.9 the sphere reaches
  // in to 1.85, at 2.1 only to 2.05.
  c->gameObject().AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
  Frames(2);
  EXPECT_TRUE(t->CreaturesInRange().empty());
  c->transform().SetPosition({0, 0, 1.9f});  // inside the trigger: its world radius is Range
  Frames(2);
  ASSERT_EQ(t->CreaturesInRange().size(), 1u);
  // The test never names a target; the tower takes the one creature in its range.
  EXPECT_EQ(t->TargetCreature(), c);
  c->transform().SetPosition({0, 0, 2.1f});
  Frames(2);
  // Leaving has to clear both the list and the target, or the tower would go on aiming at a
  // creature it can no longer reach.
  EXPECT_TRUE(t->CreaturesInRange().empty());
  EXPECT_EQ(t->TargetCreature(), nullptr);
}

}  // namespace
}  // namespace ugtest
