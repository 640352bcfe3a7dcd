// A creature's life on its path: the march to the goal, damage and defeat, status
// effects, and what a pooled creature carries into its next life.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Wiring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tests/game/creatures/CreatureFixture.h"

namespace ugtest {
namespace {

using ug::CreatureState;

TEST_F(CreatureTest, WalksThePathToTheGoalAndDamagesTheTrunkOnce) {
  // The record's first two numbers are health and speed in path units per second.
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
  EXPECT_EQ(cb->GetState(), CreatureState::Active);
  EXPECT_EQ(cb->gameObject().layer(), ug::CreatureLayer::Creature);

  // 4 path units at 1 unit/s: about 200 steps of 0.02 s.
  const int steps = StepsWhile(cb, CreatureState::Active);
  EXPECT_NEAR(steps, 200, 2);
  EXPECT_EQ(cb->GetState(), CreatureState::Winning);
  EXPECT_FLOAT_EQ(cb->GetTFOnPath(), 1.0f);
  EXPECT_NEAR(cb->Position().z, 4.0f, 1e-4f);
  EXPECT_EQ(runner->List().GetLastWaveId(), 50);
  EXPECT_FLOAT_EQ(runner->TrunkHP(), 10.0f);  // counted on the next step

  // Reaching the goal and hurting the trunk are separate steps: the creature is Winning for one
  // step, then the trunk loses 2 and the wave counts the win.
  Steps(cb, 1);
  EXPECT_EQ(cb->GetState(), CreatureState::Finish);
  EXPECT_FLOAT_EQ(runner->TrunkHP(), 8.0f);
  EXPECT_EQ(wave->GetUnitWon(), 1);
  // Further steps must not repeat the damage or the count; the creature goes on to NotReady, where
  // it waits to be used again.
  Steps(cb, 5);
  EXPECT_FLOAT_EQ(runner->TrunkHP(), 8.0f);
  EXPECT_EQ(wave->GetUnitWon(), 1);
  EXPECT_EQ(cb->GetState(), CreatureState::NotReady);
}

TEST_F(CreatureTest, StaysOnItsSidewaysLineDrawnFromTheMechanicNumbers) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
  const float line = cb->marchController.naturalXOffset;
  EXPECT_GE(line, -0.8f);
  EXPECT_LE(line, 0.8f);
  // 150 steps are 3 s, or 3 of the 4 path units, so the creature is still walking when its
  // sideways place is read.
  Steps(cb, 150);
  // It drifts from the centre to its line, 1 % per step.
  EXPECT_NEAR(cb->marchController.travelTF.x, line * (1.0f - std::pow(0.99f, 150.0f)), 1e-3f);
  // World x is half the sideways value. With a line of 0.8, the 150 steps close 1 - 0.99^150,
  // about 78 % of the gap, giving 0.62 on the path and 0.31 in the world.
  EXPECT_NEAR(cb->Position().x, cb->marchController.travelTF.x * 0.5f, 1e-3f);
}

TEST_F(CreatureTest, DefeatPaysManaOnceAndCountsTheCreatureLost) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(30, 1));
  Steps(cb, 10);
  // Read right before the hit, so that the difference below comes from the defeat alone.
  const float mana = Mana();
  cb->TakeDamage(Tower(50), false, false, true);
  EXPECT_EQ(cb->GetState(), CreatureState::Losing);
  EXPECT_FALSE(cb->IsAlive());
  EXPECT_FLOAT_EQ(Mana(), mana + 5);
  EXPECT_EQ(cb->gameObject().layer(), ug::CreatureLayer::FallingCreature);
  // On defeat the body passes from the path code to physics: no longer kinematic and under
  // gravity, so it can be thrown and fall.
  EXPECT_FALSE(cb->theRigidBody->isKinematic);
  EXPECT_TRUE(cb->theRigidBody->useGravity);
  EXPECT_EQ(cb->theCreatureAnim->GetAnimState(), ug::AnimState::Falling);

  // A hit already on its way arrives after the defeat: ignored.
  Steps(cb, 60);
  // The late hits must leave the losing timer alone, otherwise each one could put off the moment
  // at which the creature is counted.
  const float timer = cb->timer;
  cb->TakeDamage(Tower(50), false, false, true);
  cb->TakeSplashDamage(Tower(50), 1, false, false, engine::Vector3(1, 0, 0), true);
  EXPECT_FLOAT_EQ(Mana(), mana + 5);
  EXPECT_FLOAT_EQ(cb->timer, timer);

  // Counted when the losing time has run out (or it fell below the ground).
  StepsWhile(cb, CreatureState::Losing);
  // The mana is paid at the hit, but the wave counts the loss only when the Losing state ends.
  EXPECT_EQ(wave->GetUnitLost(), 1);
  // The tally takes the creature's health of 30, not the 50 damage of the hit that defeated it.
  EXPECT_FLOAT_EQ(runner->LevelStatus()->currPoint_CreatureHP, 30);
  EXPECT_FLOAT_EQ(runner->LevelStatus()->currPoint_CreaturePoint, 7);
  Steps(cb, 3);
  EXPECT_EQ(wave->GetUnitLost(), 1);
  EXPECT_FLOAT_EQ(Mana(), mana + 5);
}

TEST_F(CreatureTest, AFallBelowTheGroundIsCountedBeforeTheLosingTimeRunsOut) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(30, 1));
  cb->TakeDamage(Tower(50), false, false, false);
  Steps(cb, 5);
  EXPECT_EQ(cb->GetState(), CreatureState::Losing);
  // Moved below the ground at y = 0 by hand. Five steps after the defeat the losing time is still
  // running, so only the height can end the state on the next step.
  cb->transform().SetPosition(engine::Vector3(0, -0.1f, 0));
  Steps(cb, 1);
  EXPECT_EQ(cb->GetState(), CreatureState::Finish);
  EXPECT_EQ(wave->GetUnitLost(), 1);
}

TEST_F(CreatureTest, SplashDefeatLaunchesAlongTheBlastAndSkipsTheHitAnimation) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(30, 1));
  Steps(cb, 10);
  const engine::Vector3 dir(1, 0, 0);
  cb->TakeSplashDamage(Tower(100), 1, false, false, dir, true);
  EXPECT_EQ(cb->GetState(), CreatureState::Losing);
  const engine::Vector3 v = cb->theRigidBody->velocity;
  EXPECT_NEAR(glm::length(v), 0.2f, 1e-5f);
  // Blast (1, 0, 0) plus up (0, 1, 0) has equal x and y parts; scaled to a length of 0.2, each is
  // about 0.14.
  EXPECT_NEAR(v.x, v.y, 1e-5f);  // unit(blast + up) * 0.2
  // The last argument asks for a hit reaction, but a defeat by splash leaves the walking animation
  // as it is, unlike a direct defeat, which switches to Falling.
  EXPECT_EQ(cb->theCreatureAnim->GetAnimState(), ug::AnimState::Walking);
  EXPECT_FLOAT_EQ(cb->marchController.forceCountdown, 0.0f);  // no knock

  ug::CreatureBase* direct = Spawn(CreatureRecord(30, 1));
  direct->TakeDamage(Tower(100), false, false, true);
  // A direct defeat throws the body at half the speed of a splash defeat.
  EXPECT_NEAR(glm::length(direct->theRigidBody->velocity), 0.1f, 1e-5f);
}

// Damage by bullet kind (direct 0, area 1, electric 2), boost, and the damage cap.
TEST_F(CreatureTest, DamageByBulletKindBoostAndCap) {
  struct Case {
    int kind;
    bool boosted;
    ug::CreatureAbility ability;
    float cap;
    float damage;
    float expectedLoss;
  };
  // Each kind uses its own multiplier and a boost doubles the damage. The cap applies after the
  // multiplier: 100 x 1.5 = 150 is cut to 30, whereas cutting first would give 45. A result below
  // the cap, 20 x 0.5 = 10, is left alone.
  const std::vector<Case> cases = {
      {0, false, ug::CreatureAbility::None, 0, 10, 10 * 0.5f},
      {1, false, ug::CreatureAbility::None, 0, 10, 10 * 1.5f},
      {2, false, ug::CreatureAbility::None, 0, 10, 10 * 2.0f},
      {0, true, ug::CreatureAbility::None, 0, 10, 10 * 2 * 0.5f},
      {1, false, ug::CreatureAbility::PhysicalDamage1, 30, 100, 30},
      {0, false, ug::CreatureAbility::PhysicalDamage1, 30, 100, 30},
      {0, false, ug::CreatureAbility::PhysicalDamage1, 30, 20, 10},
  };
  for (const Case& c : cases) {
    // With 200 health no case comes near a defeat, so the health lost equals the damage counted.
    ug::GDCreatureItem rec = CreatureRecord(200, 1, c.ability, c.cap);
    // All three multipliers are set in every case and differ from each other, so picking the wrong
    // one changes the result.
    rec.DirectHitMultiplier = 0.5f;
    rec.AreaHitMultiplier = 1.5f;
    rec.ElectroHitMultiplier = 2.0f;
    ug::CreatureBase* cb = Spawn(rec);
    // Area damage arrives through the splash call, the other two kinds through the direct one.
    if (c.kind == 1) {
      cb->TakeSplashDamage(Tower(c.damage, c.kind), 1, false, c.boosted, engine::Vector3(0, 0, 1), false);
    } else {
      cb->TakeDamage(Tower(c.damage, c.kind), false, c.boosted, false);
    }
    EXPECT_FLOAT_EQ(200 - cb->GetHP(), c.expectedLoss) << "kind " << c.kind << " damage " << c.damage;
  }
}

TEST_F(CreatureTest, CappedHitBelowHealthDoesNotDefeat) {
  // The ability's value of 30 is the cap: the first hit of 100 takes 40 down to 10, and the
  // second, also cut to 30, is then enough.
  ug::CreatureBase* cb = Spawn(CreatureRecord(40, 1, ug::CreatureAbility::PhysicalDamage1, 30));
  cb->TakeDamage(Tower(100), false, false, true);
  EXPECT_FLOAT_EQ(cb->GetHP(), 10);
  EXPECT_TRUE(cb->IsAlive());
  cb->TakeDamage(Tower(100), false, false, true);
  EXPECT_EQ(cb->GetState(), CreatureState::Losing);
}

// The limit is measured against 100 health and includes its edge: exactly 20 is heavy, 19.9 is
// light. The pause is a random draw, so each kind is checked against its own range, and the two
// ranges do not overlap.
TEST_F(CreatureTest, HitOfTwentyPercentIsHeavyJustBelowIsLight) {
  struct Case {
    float damage;
    ug::AnimState anim;
    float minPause, maxPause;
  };
  for (const Case& c :
       {Case{20.0f, ug::AnimState::HitHeavy, 0.8f, 1.0f}, Case{19.9f, ug::AnimState::HitLight, 0.3f, 0.5f}}) {
    ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
    cb->TakeDamage(Tower(c.damage), false, false, true);
    EXPECT_EQ(cb->theCreatureAnim->GetAnimState(), c.anim) << c.damage;
    EXPECT_GE(cb->pauseMoveDuration, c.minPause);
    EXPECT_LE(cb->pauseMoveDuration, c.maxPause);
    // It stands still while the pause lasts.
    const float z = cb->Position().z;
    // Ten steps are 0.2 s, shorter than the shortest pause of 0.3 s, so both kinds of hit must
    // still hold the creature in place.
    Steps(cb, 10);
    EXPECT_FLOAT_EQ(cb->Position().z, z);
  }
}

TEST_F(CreatureTest, DamageUpdatesBarScoreAndLevelTallies) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
  engine::Material* bar = cb->healthBarRender->material();
  // The bar stays hidden until the creature is first hurt.
  EXPECT_FALSE(cb->healthBarRender->enabled());
  // Half a point of 100 is left, a ratio of 0.005; the bar shows no less than 0.01 while the
  // creature has health.
  cb->TakeDamage(Tower(99.5f), false, false, false);
  EXPECT_TRUE(cb->healthBarRender->enabled());
  EXPECT_FLOAT_EQ(bar->GetFloat(engine::Shader::PropertyToID("_HealthRatio")), 0.01f);  // tiny but visible
  EXPECT_FLOAT_EQ(runner->LevelStatus()->currPoint_CreatureDMG, 99.5f);
  EXPECT_GT(runner->Score().totalScore, 0);

  // The bar pops to full size and settles within 0.2 s.
  cb->StepFrame(0.0f);
  EXPECT_FLOAT_EQ(cb->shownBarSize, ug::CreatureBase::HPSize_Max);
  // The bar's size follows frame time through `StepFrame`, not the fixed game steps, so the two
  // are advanced separately here.
  cb->StepFrame(0.1f);
  EXPECT_GT(cb->shownBarSize, ug::CreatureBase::HPSize_Min);
  cb->StepFrame(0.1f);
  EXPECT_FLOAT_EQ(cb->shownBarSize, ug::CreatureBase::HPSize_Min);
}

TEST_F(CreatureTest, PoisonedToZeroKeepsWalkingUntilTheNextHitOrTheGoal) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(20, 1));
  ug::GDWeaponStruct ws{};
  ws.PoisonDuration = 10;
  ws.PoisonDamage = 8;
  // The tower's own damage is zero, so all health lost below comes from the poison.
  cb->ApplyEffect_Poison(Tower(0, 3), ws);
  EXPECT_TRUE(cb->isPoisoned());
  Steps(cb, 1);  // first tick at once
  EXPECT_FLOAT_EQ(cb->GetHP(), 12);
  // 46 steps in all are 0.92 s, just short of the second tick; the ten after them pass the
  // one-second mark.
  Steps(cb, 45);
  EXPECT_FLOAT_EQ(cb->GetHP(), 12);
  Steps(cb, 10);  // a second later
  EXPECT_FLOAT_EQ(cb->GetHP(), 4);
  // The third tick finds 4 health and would take 8, so the result stops at zero instead of going
  // negative.
  Steps(cb, 60);
  EXPECT_FLOAT_EQ(cb->GetHP(), 0);
  // `IsAlive` follows the health while the state follows hits, so a creature can be out of health
  // and still Active on the path. Code that asks whether it is in play has to look at the state.
  EXPECT_FALSE(cb->IsAlive());
  EXPECT_EQ(cb->GetState(), CreatureState::Active);
  const float z = cb->Position().z;
  Steps(cb, 10);
  EXPECT_GT(cb->Position().z, z);

  const float mana = Mana();
  // Any hit, even of 1 point, completes the defeat, and the mana is paid then and not when the
  // poison emptied the health.
  cb->TakeDamage(Tower(1), false, false, true);
  EXPECT_EQ(cb->GetState(), CreatureState::Losing);
  EXPECT_FLOAT_EQ(Mana(), mana + 5);
}

TEST_F(CreatureTest, PoisonedToZeroStillReachesTheGoal) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(5, 1));
  ug::GDWeaponStruct ws{};
  ws.PoisonDuration = 2;
  ws.PoisonDamage = 10;
  // The first tick of 10 already takes all 5 health, so nearly the whole walk is made with none
  // left, and the trunk is still hurt for the usual 2.
  cb->ApplyEffect_Poison(Tower(0, 3), ws);
  StepsWhile(cb, CreatureState::Active);
  EXPECT_EQ(cb->GetState(), CreatureState::Winning);
  Steps(cb, 1);
  EXPECT_FLOAT_EQ(runner->TrunkHP(), 8);
}

TEST_F(CreatureTest, SecondSlowReplacesTheFirstAndTheFlagStaysUntilTheEnd) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
  ug::GDWeaponStruct a{}, b{};
  a.SlowDuration = 5;
  a.SlowPercent = 0.2f;
  b.SlowDuration = 2;
  b.SlowPercent = 0.5f;
  cb->ApplyEffect_Slow(Tower(0, 1), a);
  cb->ApplyEffect_Slow(Tower(0, 1), b);
  // The newer slow wins although it is shorter; durations and strengths are neither added nor
  // compared.
  EXPECT_FLOAT_EQ(cb->slowEffectTimer, 2);
  EXPECT_FLOAT_EQ(cb->slowEffectStrength, 0.5f);
  engine::Material* bar = cb->healthBarRender->material();
  const int slowed = engine::Shader::PropertyToID("_isSlowed");

  const float z0 = cb->Position().z;
  Steps(cb, 10);
  // The strength is a factor on the speed: ten steps of 0.02 s at 0.5 cover 0.1 units instead of
  // 0.2.
  EXPECT_NEAR(cb->Position().z - z0, 10 * 0.02f * 0.5f, 1e-4f);
  Steps(cb, 80);  // 1.8 s: recovering during the last second, still flagged
  EXPECT_GT(cb->slowEffectStrength, 0.5f);
  EXPECT_FLOAT_EQ(bar->GetFloat(slowed), 1);
  // This makes 101 steps, or 2.02 s, just past the two-second slow, so both the effect and the
  // bar's flag must be gone.
  Steps(cb, 11);
  EXPECT_FALSE(cb->isSlowed());
  EXPECT_FLOAT_EQ(bar->GetFloat(slowed), 0);
}

TEST_F(CreatureTest, ShockStopsItAndWobblesThenScaleReturns) {
  ug::GDCreatureItem rec = CreatureRecord(100, 1);
  rec.ShockMultiplier = 0.5f;
  ug::CreatureBase* cb = Spawn(rec);
  cb->ApplyEffect_Shock(1.0f);
  // The record's multiplier shortens the shock: 1.0 s x 0.5 = 0.5 s.
  EXPECT_FLOAT_EQ(cb->shockEffectTimer, 0.5f);
  const float z = cb->Position().z;
  cb->StepFrame(1 / 60.f);
  const engine::Vector3 s1 = cb->ShockScaleTarget->transform().localScale();
  cb->StepFrame(1 / 60.f);
  // The wobble is advanced by `StepFrame`, so two frames without a game step between them must
  // already differ in scale.
  EXPECT_NE(s1, cb->ShockScaleTarget->transform().localScale());
  // 20 steps are 0.4 s, still inside the shock; ten more reach 0.6 s, which ends it and leaves a
  // few steps of walking.
  Steps(cb, 20);
  EXPECT_FLOAT_EQ(cb->Position().z, z);
  EXPECT_TRUE(cb->isShocked());
  Steps(cb, 10);
  EXPECT_FALSE(cb->isShocked());
  EXPECT_EQ(cb->ShockScaleTarget->transform().localScale(), engine::Vector3(1, 1, 1));
  EXPECT_GT(cb->Position().z, z);
}

TEST_F(CreatureTest, WalkingBackwardStopsAtThePathStart) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1));
  Steps(cb, 10);
  // Ten steps forward gave 0.2 units; thirty backward would come to -0.4, so the position has to
  // be held at zero. The creature stays in play there.
  cb->speedBoost = -1;
  Steps(cb, 30);
  EXPECT_FLOAT_EQ(cb->GetTFOnPath(), 0);
  EXPECT_NEAR(cb->Position().z, 0, 1e-5f);
  EXPECT_EQ(cb->GetState(), CreatureState::Active);
}

TEST_F(CreatureTest, ANewLifeStartsWithoutTheLastOnesShockPauseOrCountdown) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 1, ug::CreatureAbility::RandomSpeedBoost, 3));
  Steps(cb, 5);
  cb->TakeDamage(Tower(50), false, false, true);  // heavy hit: pause
  cb->ApplyEffect_Shock(3);
  cb->StepFrame(1 / 60.f);
  // Set by hand to a value well above zero, so that anything left over in the next life is
  // unmistakable.
  cb->speedBoostCDT = 7;
  // These two make sure there is something to clear; without them the zero checks below could pass
  // on a creature that was never disturbed.
  ASSERT_GT(cb->pauseMoveDuration, 0);
  ASSERT_GT(cb->hpBarSizeTimer, 0);

  // Both ways of starting a life must clear the old one. The first pass has already cleaned the
  // creature, so the shock and the pause are applied again before the random start.
  for (bool random : {false, true}) {
    if (random) {
      cb->ApplyEffect_Shock(3);
      cb->pauseMoveDuration = 1;
      cb->InitialiseForWaveRandom(CreatureRecord(100, 1), wave.get(), &path, 1.5f, 0.3f);
    } else {
      cb->InitialiseForWave(CreatureRecord(100, 1), wave.get(), &path);
    }
    cb->Go();
    EXPECT_FLOAT_EQ(cb->pauseMoveDuration, 0);
    EXPECT_FALSE(cb->isShocked());
    EXPECT_FLOAT_EQ(cb->speedBoostCDT, 0);
    EXPECT_FLOAT_EQ(cb->hpBarSizeTimer, 0);
    EXPECT_EQ(cb->ShockScaleTarget->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(cb->theCreatureAnim->GetAnimState(), ug::AnimState::Walking);
    const float z = cb->Position().z;
    Steps(cb, 1);
    EXPECT_GT(cb->Position().z, z) << (random ? "random wave" : "standard wave");
  }
  // The random start ran last. Its own speed of 1.5 and line of 0.3 take the place of the record's
  // speed of 1 and of the drawn sideways line.
  EXPECT_FLOAT_EQ(cb->MySpeed, 1.5f);
  EXPECT_FLOAT_EQ(cb->marchController.naturalXOffset, 0.3f);
}

TEST_F(CreatureTest, ReusedAfterDefeatItWalksAgainOnTheTrunkLayer) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(30, 1));
  cb->TakeDamage(Tower(50), false, false, true);
  // The first life is allowed to end and be counted before the creature is set up again, as would
  // happen when it returns to the pool.
  StepsWhile(cb, CreatureState::Losing);
  Steps(cb, 1);
  cb->InitialiseForWave(CreatureRecord(30, 1), wave.get(), &path);
  cb->Go();
  // Undoes what the defeat changed: layer, kinematic body, health, place on the path and
  // animation.
  EXPECT_EQ(cb->gameObject().layer(), ug::CreatureLayer::Creature);
  EXPECT_TRUE(cb->theRigidBody->isKinematic);
  EXPECT_TRUE(cb->IsAlive());
  EXPECT_FLOAT_EQ(cb->GetTFOnPath(), 0);
  EXPECT_EQ(cb->theCreatureAnim->GetAnimState(), ug::AnimState::Walking);
}

TEST_F(CreatureTest, LookVariantScalesTheModelAndKeepsTheBarSize) {
  ug::GDCreatureItem rec = CreatureRecord(100, 1);
  rec.Variant = 0;
  ug::CreatureBase* plain = Spawn(rec);
  EXPECT_EQ(plain->CreatureVariant.ObjectScaler->transform().localScale(), engine::Vector3(1, 1, 1));
  rec.Variant = 2;
  ug::CreatureBase* big = Spawn(rec);
  const engine::Vector3 s = big->CreatureVariant.ObjectScaler->transform().localScale();
  EXPECT_GT(s.x, 1);
  // The bar gets the inverse of the model's scale, so the product is 1: a model at 1.25 would have
  // a bar at 0.8.
  EXPECT_NEAR(big->healthBarObject->transform().localScale().x * s.x, 1, 1e-5f);
}

TEST_F(CreatureTest, WithoutAWaveItReportsToTheRunnerAndLeavesPlay) {
  // The last argument spawns it without a wave, so there is no wave to count the win; the trunk
  // damage still arrives, and the creature hides itself.
  ug::CreatureBase* cb = Spawn(CreatureRecord(100, 2), "CreatureAnt", false);
  StepsWhile(cb, CreatureState::Active);
  Steps(cb, 2);
  EXPECT_FLOAT_EQ(runner->TrunkHP(), 8);
  EXPECT_FALSE(cb->IsShown());
}

// A creature nobody gave its runner is a wiring mistake wherever it first reaches
// for the level: its sideways line (a mechanic roll) or a hit (the lanterns).
TEST_F(CreatureTest, UsedWithoutItsRunnerIsAWiringMistake) {
  if (!engine::WiringChecked()) GTEST_SKIP() << "wiring mistakes only log in this build";
  // Built directly instead of through `Spawn`, which is what leaves it without a runner.
  ug::CreatureBase* cb = ug::BuildCreature("CreatureBeetle", nullptr)->GetComponent<ug::CreatureBase>();
  EXPECT_DEATH(cb->InitialiseForWave(CreatureRecord(100, 1), nullptr, &path), "creature without its level runner");
  // A death test runs its statement in a child process, so the failed initialisation above changed
  // nothing here. The state therefore has to be set by hand for the hit to get as far as the
  // runner.
  cb->state = CreatureState::Active;  // a hit counts only in play
  EXPECT_DEATH(cb->TakeDamage(Tower(50), false, false, true), "creature without its level runner");
}

}  // namespace
}  // namespace ugtest
