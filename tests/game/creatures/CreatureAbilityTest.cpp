// Abilities named by the creature record, and the two behaviours of the boss.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "tests/game/creatures/CreatureFixture.h"

namespace ugtest {
namespace {

using ug::CreatureAbility;
using ug::CreatureState;
using ug::ETaroState;
using ug::SpeedBoostState;

// Direction of the splash hits below; it points along +z, the way the straight test path runs.
const engine::Vector3 Blast(0, 0, 1);

// Puts the creature at `ratio` of the 4-unit test path.
void PlaceAt(ug::CreatureBase* cb, float ratio) {
  // Travel along the path is kept in `travelTF.y` in path units, so a ratio of 0.75 becomes 3.0.
  // The transform has to be rewritten as well, or `Position()` would report the old place until
  // the next step.
  cb->marchController.travelTF.y = ratio * 4.0f;
  cb->marchController.ApplyMovementToTransform(&cb->transform());
}

TEST_F(CreatureTest, BurstStrengthFallsAlongThePath) {
  ug::CreatureBase* cb = Spawn(CreatureRecord());
  // The ratios bracket the changes without pinning them: the burst is still 1.7 at 0.7 and already
  // 1.4 at 0.75, then still 1.4 at 0.85 and 1.1 at 0.9.
  for (auto [ratio, boost] :
       {std::pair{0.0f, 1.7f}, {0.7f, 1.7f}, {0.75f, 1.4f}, {0.85f, 1.4f}, {0.9f, 1.1f}}) {
    PlaceAt(cb, ratio);
    EXPECT_FLOAT_EQ(cb->GetSpeedBoostByDistanceTravelled(), boost) << ratio;
  }
}

TEST_F(CreatureTest, SpeedBoostOnSplashBurstsAndASecondBlastKnocksHalfAsHard) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 0.1f, CreatureAbility::SpeedBoostOnSplash, 1.5f));
  // Three quarters of the way lies in the 1.4 band, which is the boost expected after the hit. The
  // slow speed of 0.1 leaves room for the whole test: even at 1.4 times, the 140 steps run here
  // cover about 0.4 of the last path unit.
  PlaceAt(cb, 0.75f);
  cb->TakeSplashDamage(Tower(1, 1, 1), 1, false, false, Blast, false);
  EXPECT_EQ(cb->speedBoostState, SpeedBoostState::Accelerate);
  EXPECT_FLOAT_EQ(cb->speedBoost, 1.4f);
  // The burst length is a random draw, so it is checked as a range of 1 to 2 seconds around the
  // record's 1.5.
  EXPECT_GE(cb->speedBoostCDT, 1.0f);
  EXPECT_LE(cb->speedBoostCDT, 2.0f);
  const float firstKnock = cb->marchController.forceCountdown;
  EXPECT_GE(firstKnock, 0.7f);  // ImpactForceMultiplier 1 x 0.7..1

  // The knock is spent; during the burst a second blast knocks half as hard.
  Steps(cb, 20);
  // Twenty steps are 0.4 s, less than the shortest burst of 1 s, so the creature must still be
  // accelerating. If it were not, the half-strength check below would test nothing.
  ASSERT_EQ(cb->speedBoostState, SpeedBoostState::Accelerate);
  cb->TakeSplashDamage(Tower(1, 1, 1), 1, false, false, Blast, false);
  // Half of the normal 0.7 to 1 range gives 0.35 to 0.5, which does not overlap a full knock.
  EXPECT_LE(cb->marchController.forceCountdown, 0.5f);
  EXPECT_GE(cb->marchController.forceCountdown, 0.35f);
  EXPECT_GE(cb->speedBoostCDT, 1.0f);  // restarted

  // The burst ends with its countdown.
  StepsWhile(cb, CreatureState::Active, 120);
  // The 120 steps allowed are 2.4 s, longer than the longest countdown of 2 s, so the burst ends
  // before the step limit.
  EXPECT_EQ(cb->speedBoostState, SpeedBoostState::Normal);
  EXPECT_FLOAT_EQ(cb->speedBoost, 1);
}

TEST_F(CreatureTest, BounceAndJumpReplaceTheKnock) {
  // Both abilities run the same steps on a fresh creature each; the two flags must be exact
  // opposites, so neither ability may set the other's.
  for (auto ability : {CreatureAbility::BounceNSpeedUpOnSplash, CreatureAbility::JumpForwardOnSplash}) {
    ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 1, ability, 1));
    PlaceAt(cb, 0.5f);
    const float y0 = cb->Position().y;
    const float along0 = cb->marchController.travelTF.y;
    cb->TakeSplashDamage(Tower(1, 1, 1), 1, false, false, Blast, false);
    const bool bounce = ability == CreatureAbility::BounceNSpeedUpOnSplash;
    EXPECT_EQ(cb->marchController.isBounceBack, bounce);
    EXPECT_EQ(cb->marchController.isJumpForward, !bounce);
    // Unlike the random knock of an ordinary blast, the hop has a fixed length. The boost of 1.7
    // belongs to the band at half the path.
    EXPECT_FLOAT_EQ(cb->marchController.forceCountdown, 0.8f);
    EXPECT_FLOAT_EQ(cb->speedBoost, 1.7f);
    Steps(cb, 2);
    EXPECT_GT(cb->Position().y, y0);  // lifted off the path during the hop
    Steps(cb, 20);
    // After 22 steps in all the hop flag must be gone, although the speed burst may go on.
    EXPECT_FALSE(cb->marchController.isBounceBack || cb->marchController.isJumpForward);
    // Walking 22 steps of 0.02 s at speed 1 and boost 1.7 covers about 0.75 units. A bounce has to
    // end below half of that, about 0.37, and a forward jump above the whole of it.
    if (bounce) {
      // Pushed back, then walking on at a fifth of its speed while it lasted.
      EXPECT_LT(cb->marchController.travelTF.y, along0 + 22 * 0.02f * 1.7f * 0.5f);
    } else {
      EXPECT_GT(cb->marchController.travelTF.y, along0 + 22 * 0.02f * 1.7f);
    }
  }
}

TEST_F(CreatureTest, RandomSpeedBoostCyclesWithinItsBounds) {
  // At speed 0.01 even a constant boost of 2.5 covers only 0.75 units in the 1500 steps (30 s), so
  // the creature cannot reach the goal and leave the Active state during the test.
  ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 0.01f, CreatureAbility::RandomSpeedBoost, 3));
  bool accelerated = false, decelerated = false;
  float maxBoost = 0;
  for (int i = 0; i < 1500; ++i) {
    Steps(cb, 1);
    accelerated |= cb->speedBoostState == SpeedBoostState::Accelerate;
    decelerated |= cb->speedBoostState == SpeedBoostState::Decelerate;
    maxBoost = std::max(maxBoost, cb->speedBoost);
    ASSERT_GE(cb->speedBoost, 1.0f);
    ASSERT_LE(cb->speedBoost, 2.5f);
  }
  // The bounds alone would also hold for a boost stuck at 1, so both states and a real peak have
  // to be seen too.
  EXPECT_TRUE(accelerated && decelerated);
  EXPECT_GT(maxBoost, 1.5f);
}

TEST_F(CreatureTest, ChargeNDashBacksUpThenDashes) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 0.5f, CreatureAbility::ChargeNDash, 2.5f));
  PlaceAt(cb, 0.5f);
  bool backed = false, dashed = false;
  // The creature may dash over the goal within these 200 steps, so the loop also ends when it
  // leaves the Active state.
  for (int i = 0; i < 200 && cb->GetState() == CreatureState::Active; ++i) {
    Steps(cb, 1);
    // The state names do not match the direction of travel: while accelerating the boost can drop
    // below zero, which moves the creature backward, and the fast dash is seen in the Decelerate
    // state.
    if (cb->speedBoostState == SpeedBoostState::Accelerate && cb->speedBoost < 0) {
      backed = true;
    }
    if (cb->speedBoostState == SpeedBoostState::Decelerate && cb->speedBoost > 1.5f) {
      dashed = true;
    }
    ASSERT_GE(cb->speedBoost, -1.0f);
    ASSERT_LE(cb->speedBoost, 2.5f);
  }
  EXPECT_TRUE(backed);
  EXPECT_TRUE(dashed);
}

TEST_F(CreatureTest, ChargeNDashNearTheGoalNeverStartsACharge) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 0.01f, CreatureAbility::ChargeNDash, 2.5f));
  // From 0.91 of the path, 500 steps at speed 0.01 add 0.1 units, which ends near 0.935. The
  // creature is thus past the charging range throughout and still short of the goal.
  PlaceAt(cb, 0.91f);
  for (int i = 0; i < 500; ++i) {
    Steps(cb, 1);
    ASSERT_EQ(cb->speedBoostState, SpeedBoostState::Normal);
  }
}

TEST_F(CreatureTest, ChargeNDashBackingUpAtTheStartStaysAtTheStart) {
  ug::CreatureBase* cb = Spawn(CreatureRecord(1000, 1, CreatureAbility::ChargeNDash, 2.5f));
  // The backing-up phase is set by hand at the very start of the path rather than waited for. Its
  // countdown of 1 s outlasts the 40 steps (0.8 s), so each step tries to move the creature below
  // zero.
  cb->speedBoostState = SpeedBoostState::Accelerate;
  cb->speedBoostCDT = 1;
  for (int i = 0; i < 40; ++i) {
    Steps(cb, 1);
    ASSERT_FLOAT_EQ(cb->GetTFOnPath(), 0);
    ASSERT_NEAR(cb->Position().z, 0, 1e-5f);
  }
}

// ---------------------------------------------------------------- the boss

class BossTest : public CreatureTest {
 protected:
  // Spawns a boss with the given behaviour, speed 0.1 and, by default, 1000 health, so 10 damage
  // is one percent in the tests below.
  ug::CreatureETaro* Boss(CreatureAbility behaviour, float hp = 1000) {
    ug::GDCreatureItem rec = CreatureRecord(hp, 0.1f, behaviour, 0);
    rec.PrefabKey = "CreatureETaro";
    auto* boss = dynamic_cast<ug::CreatureETaro*>(Spawn(rec, "CreatureETaro"));
    // A material instance so the sent values can be read back.
    if (!boss->CreatureVariant.RendererList.empty()) {
      return boss;
    }
    auto* r = boss->CreatureVariant.ObjectScaler->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<engine::Material>());
    boss->CreatureVariant.RendererList.push_back(r);
    // Spawning has already set the boss up once without a renderer. It is initialised and started
    // again after the renderer is listed, so that `eTaroData.mat` can refer to the new material.
    boss->InitialiseForWave(rec, wave.get(), &path);
    boss->Go();
    return boss;
  }
  static float Grow(ug::CreatureETaro* b) {
    // Reads back what the boss sent to its material, so `eTaroData.mat` must not be null here.
    return b->eTaroData.mat->GetFloat(engine::Shader::PropertyToID("_Grow"));
  }
};

TEST_F(BossTest, V1ShrinksAsItIsHurtThenStopsAndRegrowsForTwoSeconds) {
  ug::CreatureETaro* boss = Boss(CreatureAbility::eTaroV1);
  ASSERT_NE(boss->eTaroData.mat, nullptr);
  EXPECT_FLOAT_EQ(Grow(boss), 8);
  boss->TakeDamage(Tower(50), false, false, false);  // half of 10 %
  EXPECT_FLOAT_EQ(Grow(boss), 4);
  // Speed falls much less than size: halfway to the stop `_Grow` has halved from 8 to 4 while the
  // boost has lost only 0.15.
  EXPECT_FLOAT_EQ(boss->speedBoost, 0.85f);
  // The damage adds up across hits: 50 + 60 = 110 passes the limit of 100, though neither hit does
  // so alone.
  boss->TakeDamage(Tower(60), false, false, false);  // past 10 %
  EXPECT_EQ(boss->GetETaroState(), ETaroState::Stage2);
  EXPECT_FLOAT_EQ(boss->speedBoost, 0);

  const float z = boss->Position().z;
  Steps(boss, 50);  // one second: half grown, standing still
  EXPECT_NEAR(Grow(boss), 4, 0.2f);
  EXPECT_FLOAT_EQ(boss->Position().z, z);
  boss->TakeDamage(Tower(200), false, false, false);  // does not count toward the next stop
  // A hit during the stop still costs health but leaves the damage counter at zero, so the next
  // stop needs a full ten percent again.
  EXPECT_FLOAT_EQ(boss->eTaroData.dmgTaken, 0);
  EXPECT_FLOAT_EQ(boss->GetHP(), 1000 - 110 - 200);
  // Together with the 50 steps above this makes 102 steps, or 2.04 s, two steps beyond the two
  // seconds, so rounding in the summed time cannot fail the test.
  Steps(boss, 52);
  EXPECT_EQ(boss->GetETaroState(), ETaroState::Stage1);
  EXPECT_FLOAT_EQ(boss->speedBoost, 1);
  EXPECT_FLOAT_EQ(Grow(boss), 8);
  Steps(boss, 1);
  EXPECT_GT(boss->Position().z, z);
}

TEST_F(BossTest, V2RunsThroughItsFiveStagesInElevenSeconds) {
  ug::CreatureETaro* boss = Boss(CreatureAbility::eTaroV2);
  boss->TakeDamage(Tower(30), false, false, false);
  EXPECT_EQ(boss->GetETaroState(), ETaroState::Stage1);
  boss->TakeDamage(Tower(30), false, false, false);  // 6 % > 5 %
  ASSERT_EQ(boss->GetETaroState(), ETaroState::Stage2);

  // Notes the first step at which a stage is seen; -1 means not seen yet. Stage2 is not in the
  // list because the boss is already in it when the loop starts.
  struct Seen {
    ETaroState stage;
    int firstStep = -1;
  };
  std::vector<Seen> seen{
      {ETaroState::Stage3}, {ETaroState::Stage4}, {ETaroState::Stage5}, {ETaroState::Stage1}};
  // Both start outside the possible range, so the first step replaces them.
  float minBoost = 10, maxBoost = -10;
  for (int i = 1; i <= 600; ++i) {
    Steps(boss, 1);
    minBoost = std::min(minBoost, boss->speedBoost);
    maxBoost = std::max(maxBoost, boss->speedBoost);
    for (Seen& s : seen) {
      if (s.firstStep < 0 && boss->GetETaroState() == s.stage) {
        s.firstStep = i;
      }
    }
    // Stage1 is last in the list, and the boss can only be in it again once the whole cycle is
    // done, so seeing it ends the loop. The limit of 600 steps stops a boss that gets stuck.
    if (seen.back().firstStep > 0) {
      break;
    }
  }
  // 2 s, +4 s, +2 s, +3 s at 50 steps a second.
  const int expected[] = {100, 300, 400, 550};
  for (size_t k = 0; k < seen.size(); ++k) {
    EXPECT_NEAR(seen[k].firstStep, expected[k], 4) << k;
  }
  // The extremes show that the cycle really backs off, at almost full walking speed, and then
  // charges at two and a half times it.
  EXPECT_NEAR(minBoost, -0.9f, 0.05f);
  EXPECT_NEAR(maxBoost, 2.5f, 0.05f);
  EXPECT_FLOAT_EQ(boss->speedBoost, 1);
  EXPECT_FLOAT_EQ(Grow(boss), 1);
}

TEST_F(BossTest, V2IsNotInterruptedByHitsWhileBackingOffOrCharging) {
  ug::CreatureETaro* boss = Boss(CreatureAbility::eTaroV2);
  boss->TakeDamage(Tower(30), false, false, true);  // Stage1: the base hit pause
  EXPECT_GT(boss->pauseMoveDuration, 0);
  // Cleared by hand so that a zero after the later hits proves they set no pause, rather than
  // showing what the first hit left.
  boss->pauseMoveDuration = 0;
  boss->TakeDamage(Tower(30), false, false, true);  // this hit starts Stage2: no pause
  ASSERT_EQ(boss->GetETaroState(), ETaroState::Stage2);
  EXPECT_FLOAT_EQ(boss->pauseMoveDuration, 0);
  // Thirty percent of the full health would count as a heavy hit on an ordinary creature, yet it
  // must not pause the boss either.
  boss->TakeDamage(Tower(300), false, false, true);
  EXPECT_FLOAT_EQ(boss->pauseMoveDuration, 0);
}

TEST_F(BossTest, ImmuneToShockAndThrowsBlobsWhenHit) {
  ug::CreatureETaro* boss = Boss(CreatureAbility::eTaroV1);
  boss->ApplyEffect_Shock(5);
  EXPECT_FALSE(boss->isShocked());
  const float z = boss->Position().z;
  Steps(boss, 5);
  // The timer alone would not prove immunity; the boss must also keep walking.
  EXPECT_GT(boss->Position().z, z);

  ASSERT_NE(boss->SplashBlob, nullptr);
  // The blobs are only seen: with nothing to draw them (headless) none are made.
  const float hp = boss->GetHP();
  boss->TakeDamage(Tower(10), false, false, false);
  EXPECT_EQ(boss->SplashBlob->particleCount(), 0);
  EXPECT_LT(boss->GetHP(), hp);

  engine::NullRenderDevice device;
  // Whether blobs are made depends on a current device, so the same hit that made none above now
  // makes one.
  engine::RenderDevice::SetCurrent(&device);
  boss->TakeDamage(Tower(10), false, false, false);
  EXPECT_EQ(boss->SplashBlob->particleCount(), 1);
  boss->TakeSplashDamage(Tower(10, 1, 2), 1, false, false, Blast, false);
  // One blob is left from the direct hit, so 4 to 6 in all means the splash hit added 3 to 5.
  EXPECT_GE(boss->SplashBlob->particleCount(), 4);
  EXPECT_LE(boss->SplashBlob->particleCount(), 6);
  // `device` lives on this test's stack, so the global pointer has to be cleared before the test
  // returns, or later tests would use a dead object.
  engine::RenderDevice::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ugtest
