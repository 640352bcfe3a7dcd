// Towers: target choice by method, firing cadence and reload, an empty bullet pool,
// boosts, the lantern bonus while powered up, the peashooter's bursts, area effects
// and the build/upgrade/sell sequence the placement drives.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/TowerCannon.h"
#include "game/combat/TowerChain.h"
#include "game/combat/TowerPeashooter.h"
#include "game/combat/TowerPoison.h"
#include "game/combat/TowerSlow.h"
#include "game/level/WeaponSystem.h"
#include "tests/game/combat/CombatFixture.h"

namespace ugtest {
namespace {

using ug::TargettingMethod;
using ug::TowerBase;
using ug::TowerCannon;

constexpr int32_t Cannon1 = ug::HardedBaseTowerCode::Cannon;
constexpr int32_t Pea1 = ug::HardedBaseTowerCode::Peashooter;
constexpr int32_t Poison1 = ug::HardedBaseTowerCode::Poison;
constexpr int32_t Slow1 = ug::HardedBaseTowerCode::Slow;

class TowerTest : public CombatTest {
 protected:
  TowerCannon* Cannon(float reload = 1, float range = 2) {
    return Tower<TowerCannon>(
        "TowerCannon",
        CombatTower(Cannon1).Damage(10).Range(range).ReloadTime(reload).Splash(0.5f).BulletVisualId(1));
  }
  // A weapon system whose combined bonus is `bonus`.
  ug::WeaponSystem& Lanterns(const ug::GDWeaponStruct& bonus) {
    weapons.wsAllCombined = bonus;
    return weapons;
  }
  // Frames until the next shot leaves (at most `max`).
  int FramesToNextShot(int max = 500) {
    const int before = Fired();
    for (int i = 1; i <= max; ++i) {
      Frames(1);
      if (Fired() > before) return i;
    }
    return -1;
  }
  ug::WeaponSystem weapons;
};

// ---------------------------------------------------------------- targeting

TEST_F(TowerTest, TargetingMethodsPickByTheirRuleAndSkipCreaturesNotActive) {
  // Entry order a, b, c, d, e. d is not Active (falling after defeat) but would win
  // every rule; b and c tie on progress and on HP, so ties show the earlier entrant.
  struct Case {
    TargettingMethod mode;
    int expected;  // index into the entry order
  };
  const Case cases[] = {
      {TargettingMethod::First, 0},     {TargettingMethod::Nearest, 2}, {TargettingMethod::Furthest, 1},
      {TargettingMethod::Strongest, 1}, {TargettingMethod::Weakest, 4},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.mode));
    level.creatures.clear();
    TowerCannon* t = Cannon();
    t->targetMode = tc.mode;
    std::vector<FakeCreature*> c = {
        Creature({0, 0, 1.0f}, 0.2f, 20), Creature({0, 0, 0.8f}, 0.6f, 40), Creature({0, 0, 0.5f}, 0.6f, 40),
        Creature({0, 0, 0.1f}, 0.9f, 90), Creature({0, 0, 0.9f}, 0.1f, 5),
    };
    c[3]->active = false;
    if (tc.mode == TargettingMethod::Weakest) c[3]->data.HP = 1;
    for (FakeCreature* f : c) t->OnCreatureEnterRange(f);
    EXPECT_EQ(t->GetActiveCreatureInRange(), c[static_cast<size_t>(tc.expected)]);
  }
}

TEST_F(TowerTest, FirstTakesTheEarliestEntrantWithoutStateTestAndHandsOnWhenItLeaves) {
  TowerCannon* t = Cannon();
  t->targetMode = TargettingMethod::First;
  FakeCreature* a = Creature({0, 0, 0.5f});
  FakeCreature* b = Creature({0, 0, 0.6f});
  a->active = false;
  t->OnCreatureEnterRange(a);
  t->OnCreatureEnterRange(b);
  t->OnCreatureEnterRange(a);  // already listed: no duplicate
  EXPECT_EQ(t->CreaturesInRange().size(), 2u);
  EXPECT_EQ(t->TargetCreature(), a);
  EXPECT_EQ(t->GetActiveCreatureInRange(), a);
  t->OnCreatureExitRange(a);
  EXPECT_EQ(t->TargetCreature(), b);
  // The pool reports b killed: forgotten as target and as entrant.
  t->CreatureKilled(b);
  EXPECT_EQ(t->TargetCreature(), nullptr);
  EXPECT_TRUE(t->CreaturesInRange().empty());
}

TEST_F(TowerTest, NearestIgnoresCreaturesOneHundredUnitsAwayOrMore) {
  TowerCannon* t = Cannon();
  t->targetMode = TargettingMethod::Nearest;
  FakeCreature* far = Creature({0, 0, 100.0f});
  t->OnCreatureEnterRange(far);
  EXPECT_EQ(t->GetActiveCreatureInRange(), nullptr);
  FakeCreature* nearer = Creature({0, 0, 99.0f});
  t->OnCreatureEnterRange(nearer);
  EXPECT_EQ(t->GetActiveCreatureInRange(), nearer);
}

TEST_F(TowerTest, CannonRetargetsWhenTheTargetIsBeyondTheRecordsRange) {
  Bullets(2);
  TowerCannon* t = Cannon(1, 2);
  t->targetMode = TargettingMethod::Nearest;
  FakeCreature* beyond = Creature({0, 0, 2.5f});  // still in the trigger list, beyond Range 2
  FakeCreature* within = Creature({0, 0, 1.5f});
  t->OnCreatureEnterRange(beyond);
  t->OnCreatureEnterRange(within);
  ASSERT_EQ(t->TargetCreature(), beyond);
  Frames(1);
  EXPECT_EQ(t->TargetCreature(), within);
  EXPECT_EQ(Fired(), 1);
}

// ---------------------------------------------------------------- cadence

TEST_F(TowerTest, FiresOncePerReloadTimeAndFasterWithTheLanternReloadBonus) {
  Bullets(10);
  TowerCannon* t = Cannon(1.0f);
  t->OnCreatureEnterRange(Creature({0, 0, 0.5f}));
  EXPECT_EQ(FramesToNextShot(), 1);        // ready at once after building
  EXPECT_NEAR(FramesToNextShot(), 50, 1);  // then one per second
  EXPECT_NEAR(FramesToNextShot(), 50, 1);

  // Powered up with +100 % reload speed: twice as often; the bonus needs the power-up.
  ug::GDWeaponStruct bonus;
  bonus.ReloadPercent = 1.0f;
  t->SetWeaponSystem(&Lanterns(bonus));
  t->SetPowerUp(true);
  FramesToNextShot();
  EXPECT_NEAR(FramesToNextShot(), 25, 1);
  t->SetPowerUp(false);
  FramesToNextShot();
  EXPECT_NEAR(FramesToNextShot(), 50, 1);
}

TEST_F(TowerTest, EmptyPoolMeansNoShotAndNoReloadSoTheTowerFiresAsSoonAsABulletIsBack) {
  TowerCannon* t = Cannon(1.0f);
  t->OnCreatureEnterRange(Creature({0, 0, 0.5f}));
  Frames(5);
  EXPECT_EQ(level.refused, 5);  // tried every frame
  EXPECT_EQ(Fired(), 0);
  EXPECT_TRUE(t->IsReadyToFire());
  Bullets(1);
  Frames(1);
  EXPECT_EQ(Fired(), 1);
  EXPECT_FALSE(t->IsReadyToFire());
}

TEST_F(TowerTest, NoRecordNoTargetNoShot) {
  Bullets(2);
  engine::GameObject* go = prefabs.Create("TowerCannon", nullptr);
  auto* t = go->GetComponent<TowerCannon>();
  t->SetCombatLevel(&level);
  t->OnCreatureEnterRange(Creature({0, 0, 0.5f}));
  Frames(3);  // never built: no record
  EXPECT_EQ(level.requests, 0);
  EXPECT_EQ(t->GetCurrentRange(), -1);
  t->SetPowerUp(false);                               // as the placement does before the first build
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 0.0f);  // not a negative sphere
  TowerCannon* idle = Cannon();
  (void)idle;
  Frames(3);  // built, but nothing in range
  EXPECT_EQ(level.requests, 0);
}

// ---------------------------------------------------------------- boost and power-up

TEST_F(TowerTest, BoostedShotsAreCountedSurviveAnUpgradeAndAreClearedByABuild) {
  Bullets(10);
  TowerCannon* t = Cannon(0.5f);
  FakeCreature* c = Creature({0, 0, 0.5f});
  for (int i = 0; i < 3; ++i) t->BoostTower();
  EXPECT_EQ(t->ManaBoostCount(), 3);
  EXPECT_TRUE(t->IsBoosted());
  EXPECT_EQ(t->BoostText->Text(), "3");
  EXPECT_EQ(t->BoostText->BounceCount(), 3);

  // An upgrade keeps them.
  ug::GDTowerItem next =
      CombatTower(Cannon1 + 1).Damage(20).Range(2).ReloadTime(0.5f).Splash(0.5f).BulletVisualId(1);
  t->UpgradingStarted(next);
  t->UpgradingCompleted();
  EXPECT_EQ(t->ManaBoostCount(), 3);
  EXPECT_EQ(t->TowerLevel(), 2);
  EXPECT_EQ(t->GetWeaponData()->Id, Cannon1 + 1);

  // Two shots use two boosts; the hits say so.
  t->OnCreatureEnterRange(c);
  Seconds(0.5);
  Seconds(1.0 + 3 * Frame);  // two flights of 0.2 s land within this
  ASSERT_GE(c->hits.size(), 2u);
  EXPECT_TRUE(c->hits[0].boosted);
  EXPECT_TRUE(c->hits[1].boosted);
  EXPECT_LT(t->ManaBoostCount(), 3);

  // A fresh build clears them.
  t->BuildingStarted(
      CombatTower(Cannon1).Damage(10).Range(2).ReloadTime(0.5f).Splash(0.5f).BulletVisualId(1));
  t->BuildingCompleted();
  EXPECT_EQ(t->ManaBoostCount(), 0);
  EXPECT_FALSE(t->BoostText->IsShown());
}

TEST_F(TowerTest, BoostCounterShowsShotsWholeAndSecondsWithOneDecimalCappedInText) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  for (const Case& tc : {Case{3, 0, "3"}, Case{12, 0, "9+"}, Case{9.7f, 0, "9"}, Case{4.96f, 1, "4.9"},
                         Case{75.5f, 1, "60+"}, Case{10, 1, "10.0"}}) {
    SCOPED_TRACE(tc.text);
    engine::GameObject* go = world.CreateGameObject("Boost");
    auto* b = go->AddComponent<ug::BoostTextSS>();
    b->DecimalPoint = tc.decimals;
    b->Init(nullptr);
    b->SetValue(tc.value, true);
    EXPECT_EQ(b->Text(), tc.text);
    EXPECT_TRUE(go->activeSelf());
    b->SetValue(0, false);
    EXPECT_FALSE(go->activeSelf());  // shown only while above zero
  }
}

TEST_F(TowerTest, PoweredUpRangeTakesTheLanternBonusCappedAtThree) {
  TowerCannon* t = Cannon(1, 2.5f);
  ug::GDWeaponStruct bonus;
  bonus.RangePercent = 0.5f;
  t->SetWeaponSystem(&Lanterns(bonus));
  EXPECT_FLOAT_EQ(t->GetCurrentRange(), 2.5f);
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 1.25f);
  t->SetPowerUp(true);
  EXPECT_FLOAT_EQ(t->GetCurrentRange(), 3.0f);  // not 3.75
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 1.5f);
  t->SetPowerUp(false);
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 1.25f);
}

TEST_F(TowerTest, PoisonBoostedTwiceShowsTenSecondsAndAppliesTheBoostedValueMeanwhile) {
  // SpecialType 203: three seconds of poison; SpecialValue 2 damage, x2 when boosted.
  auto* t = Tower<ug::TowerPoison>(
      "TowerPoison", CombatTower(Poison1).Range(1.4f).ReloadTime(0.5f).SpecialType(203).SpecialValue(2));
  FakeCreature* c = Creature({0, 0, 0.3f});
  t->OnCreatureEnterRange(c);
  t->BoostTower();
  t->BoostTower();
  EXPECT_FLOAT_EQ(t->ManaBoostTimer(), 10.0f);
  EXPECT_EQ(t->BoostText->Text(), "10.0");
  Frames(1);
  ASSERT_EQ(c->poisons.size(), 1u);
  EXPECT_FLOAT_EQ(c->poisons[0].PoisonDamage, 4.0f);
  EXPECT_FLOAT_EQ(c->poisons[0].PoisonDuration, 3.0f);
  Seconds(10.0);
  EXPECT_EQ(c->poisons.size(), 501u);  // every frame, whatever the reload time
  EXPECT_FLOAT_EQ(t->ManaBoostTimer(), 0.0f);
  EXPECT_FLOAT_EQ(c->poisons.back().PoisonDamage, 2.0f);
  EXPECT_FALSE(t->BoostText->IsShown());
}

TEST_F(TowerTest, AreaTowersTakeTheLanternBonusOnlyWhilePoweredUp) {
  ug::GDWeaponStruct bonus;
  bonus.PoisonDamage = 1.5f;
  bonus.PoisonDuration = 2.0f;
  bonus.SlowPercent = 0.1f;
  bonus.SlowDuration = 1.0f;
  auto* poison = Tower<ug::TowerPoison>(
      "TowerPoison", CombatTower(Poison1).Range(1.4f).ReloadTime(0.5f).SpecialType(203).SpecialValue(2));
  auto* slow = Tower<ug::TowerSlow>(
      "TowerSlow", CombatTower(Slow1).Range(1.4f).ReloadTime(0.5f).SpecialType(102).SpecialValue(0.7f));
  for (TowerBase* t : {static_cast<TowerBase*>(poison), static_cast<TowerBase*>(slow)}) {
    t->SetWeaponSystem(&Lanterns(bonus));
    t->SetPowerUp(true);
  }
  FakeCreature* c = Creature({0, 0, 0.3f});
  poison->OnCreatureEnterRange(c);
  slow->OnCreatureEnterRange(c);
  Frames(1);
  ASSERT_EQ(c->poisons.size(), 1u);
  ASSERT_EQ(c->slows.size(), 1u);
  EXPECT_FLOAT_EQ(c->poisons[0].PoisonDamage, 3.5f);
  EXPECT_FLOAT_EQ(c->poisons[0].PoisonDuration, 5.0f);
  EXPECT_FLOAT_EQ(c->slows[0].SlowPercent, 0.6f);  // the lantern lowers the slow factor
  EXPECT_FLOAT_EQ(c->slows[0].SlowDuration, 3.0f);
  // Out of range: nothing more.
  poison->OnCreatureExitRange(c);
  slow->CreatureKilled(c);
  Frames(2);
  EXPECT_EQ(c->poisons.size(), 1u);
  EXPECT_EQ(c->slows.size(), 1u);
}

// ---------------------------------------------------------------- peashooter

TEST_F(TowerTest, PeashooterFiresItsPeasInABurstThenRegrowsOnePerReload) {
  Bullets(20);
  auto* t = Tower<ug::TowerPeashooter>(
      "TowerPeashooter", CombatTower(Pea1 + 3).Damage(5).Range(2).ReloadTime(1.0f).SpecialValue(3));
  ASSERT_NE(t->DisplayProjectile(3), nullptr);
  EXPECT_EQ(t->MaxProjectile(), 3);
  EXPECT_TRUE(t->DisplayProjectile(2)->gameObject().activeSelf());
  EXPECT_FALSE(t->DisplayProjectile(3)->gameObject().activeSelf());  // only three shown
  // With nothing in range the peas grow, the first at once, then one per reload time.
  Frames(1);
  EXPECT_EQ(t->AvailableProjectile(), 1);
  Seconds(2.1);
  EXPECT_EQ(t->AvailableProjectile(), 3);

  // Three shots half a second apart, then one per reload time: each shot during the
  // burst restarts the pea that was growing, so regrowth only counts from the last.
  t->OnCreatureEnterRange(Creature({0, 0, 0.5f}));
  EXPECT_EQ(FramesToNextShot(), 1);
  EXPECT_NEAR(FramesToNextShot(), 25, 1);
  EXPECT_NEAR(FramesToNextShot(), 25, 1);
  EXPECT_EQ(t->AvailableProjectile(), 0);
  // A reload time (the frame after a shot only brings the timer back to it).
  EXPECT_NEAR(FramesToNextShot(), 51, 1);
  EXPECT_NEAR(FramesToNextShot(), 51, 1);
}

TEST_F(TowerTest, PeashooterFromThePoolStartsWithoutItsOldPeas) {
  auto* t = Tower<ug::TowerPeashooter>(
      "TowerPeashooter", CombatTower(Pea1 + 4).Damage(5).Range(2).ReloadTime(0.2f).SpecialValue(4));
  Seconds(1.0);
  ASSERT_EQ(t->AvailableProjectile(), 4);
  // Sold and rebuilt as a level-1 tower with one pea: no burst of four old peas.
  t->SellingStarted();
  t->SellingCompleted();
  t->BuildingStarted(CombatTower(Pea1).Damage(5).Range(2).ReloadTime(0.2f).SpecialValue(1));
  EXPECT_EQ(t->AvailableProjectile(), 0);
  t->BuildingCompleted();
  EXPECT_EQ(t->MaxProjectile(), 1);
  EXPECT_EQ(t->AvailableProjectile(), 0);
}

// ---------------------------------------------------------------- chain tower

TEST_F(TowerTest, ChainPicksItsTargetAfreshForEveryShot) {
  Bullets(4);
  auto* t = Tower<ug::TowerChain>("TowerChain", CombatTower(ug::HardedBaseTowerCode::Chain)
                                                    .Damage(8)
                                                    .Range(2)
                                                    .ReloadTime(1.0f)
                                                    .SpecialType(302)
                                                    .SpecialValue(0.8f)
                                                    .BulletVisualId(2));
  FakeCreature* a = Creature({0, 0, 0.5f}, 0.2f);
  FakeCreature* b = Creature({0, 0, 0.6f}, 0.1f);
  t->OnCreatureEnterRange(a);
  t->OnCreatureEnterRange(b);
  Frames(1);
  EXPECT_EQ(t->TargetCreature(), a);
  EXPECT_FLOAT_EQ(t->IdleCharge(), ug::TowerChain::IdleChargeNotReady);
  b->tf = 0.5f;  // b has overtaken a
  Seconds(1.1);
  EXPECT_EQ(t->TargetCreature(), b);
  EXPECT_EQ(Fired(), 2);
}

// ---------------------------------------------------------------- build, upgrade, sell

TEST_F(TowerTest, BuildUpgradeAndSellDriveTheAnimatorPhysicsAndRange) {
  engine::GameObject* go = prefabs.Create("TowerCannon", nullptr);
  auto* t = go->GetComponent<TowerCannon>();
  ASSERT_NE(t->animator, nullptr);
  ASSERT_NE(t->towerRigidbody, nullptr);
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateIdle);

  ug::GDTowerItem wd = CombatTower(Cannon1).Damage(10).Range(2).ReloadTime(1).Splash(0.5f).BulletVisualId(1);
  wd.BuildTime = 4;
  t->BuildingStarted(wd);
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateBuilding);
  EXPECT_EQ(t->TowerLevel(), 0);
  EXPECT_EQ(t->GetWeaponData(), nullptr);
  EXPECT_EQ(t->GetNextWeaponData()->Id, Cannon1);
  EXPECT_FALSE(t->rangeCollider->enabled());
  EXPECT_TRUE(t->towerRigidbody->isKinematic);
  EXPECT_FLOAT_EQ(t->RefundValue(), 0.0f);

  t->BuildingCompleted();
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateReady);
  EXPECT_EQ(t->TowerLevel(), 1);
  EXPECT_TRUE(t->rangeCollider->enabled());
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 1.0f);
  EXPECT_FLOAT_EQ(t->RefundValue(), 30.0f);

  t->UpgradingStarted(
      CombatTower(Cannon1 + 1).Damage(20).Range(3).ReloadTime(1).Splash(0.5f).BulletVisualId(1));
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateUpgrading);
  EXPECT_FALSE(t->rangeCollider->enabled());
  t->UpgradingCompleted();
  EXPECT_EQ(t->TowerLevel(), 2);
  EXPECT_FLOAT_EQ(t->rangeCollider->radius(), 1.5f);

  t->SellingStarted();
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateSelling);
  EXPECT_FALSE(t->towerRigidbody->isKinematic);
  EXPECT_TRUE(t->towerRigidbody->useGravity);
  EXPECT_TRUE(t->towerCollider->enabled());
  EXPECT_FALSE(t->rangeCollider->enabled());
  t->SellingCompleted();
  EXPECT_EQ(t->AnimatorState(), TowerBase::StateSold);

  // Rebuilt from the pool: standing again, physics off, and no record of its old life
  // (level, range, refund) until the new build completes.
  t->BuildingStarted(wd);
  EXPECT_TRUE(t->towerRigidbody->isKinematic);
  EXPECT_FALSE(t->towerCollider->enabled());
  EXPECT_EQ(t->GetWeaponData(), nullptr);
  EXPECT_EQ(t->GetCurrentRange(), -1);
  EXPECT_FLOAT_EQ(t->RefundValue(), 0.0f);
}

TEST_F(TowerTest, BuildSoundIsStretchedOverTheBuildTime) {
  engine::AudioEngine audio;
  audio.MakeCurrent();
  engine::GameObject* go = prefabs.Create("TowerSlow", nullptr);
  auto* t = go->GetComponent<ug::TowerSlow>();
  host.clips.Set("SFX_TowerBuild", engine::AudioClip::Silent("build", 1.5f));
  ug::GDTowerItem wd = CombatTower(Slow1).Range(1.4f).ReloadTime(0.5f).SpecialType(102).SpecialValue(0.7f);
  wd.BuildTime = 3;
  t->BuildingStarted(wd);
  t->PlayOnShot(0);
  ASSERT_NE(t->SoundSource, nullptr);
  EXPECT_TRUE(t->SoundSource->isPlaying());
  EXPECT_FLOAT_EQ(t->SoundSource->pitch(), 0.5f);
}

}  // namespace
}  // namespace ugtest
