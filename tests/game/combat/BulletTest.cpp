// Bullets: a shot's flight time and landing, direct hits and their impact clip, splash
// damage falling off with distance, chain shots hopping to the nearest creatures one
// after another with a shock, and the lightning line through them.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "tests/game/combat/CombatFixture.h"

namespace ugtest {
namespace {

using ug::Bullet;

constexpr int32_t Chain1 = ug::HardedBaseTowerCode::Chain;

class BulletTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Bullets(1);
    bullet = level.freeBullets.back();
  }
  // Fires the pool's bullet from the origin (tower up +y) at `target`.
  Bullet* Fire(FakeCreature* target, const ug::GDTowerItem& wd, bool poweredUp = false,
               bool boosted = false) {
    Bullet* b = level.RequestBullet();
    EXPECT_EQ(b, bullet);
    b->FireAt(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), target, 2.5f, wd, poweredUp, boosted);
    return b;
  }
  // Steps the bullet directly, one fixed step at a time, until it is back in the pool.
  int StepsUntilFree(int max = 1000) {
    for (int i = 1; i <= max; ++i) {
      bullet->Step(0.02f);
      if (bullet->GetState() == Bullet::State::Free) return i;
    }
    return -1;
  }
  static ug::GDTowerItem ChainRecord(int32_t special, float rangeSq, int32_t level = 1) {
    ug::GDTowerItem wd = CombatTower(Chain1 + level - 1)
                             .Damage(8)
                             .Range(2)
                             .ReloadTime(1)
                             .SpecialType(special)
                             .SpecialValue(rangeSq)
                             .BulletVisualId(2);
    return wd;
  }
  Bullet* bullet = nullptr;
};

TEST_F(BulletTest, DirectShotFliesDistanceOverSpeedWhateverTheTargetDoes) {
  FakeCreature* c = Creature({0, 0, 5});
  Fire(c, CombatTower(ug::HardedBaseTowerCode::Peashooter).Damage(6).Range(2).ReloadTime(1), true, true);
  EXPECT_FLOAT_EQ(bullet->TimeToTarget(), 2.0f);
  EXPECT_EQ(bullet->ShownVisual(), 0);
  c->transform().SetPosition({0, 0, 1});  // it walks on meanwhile
  int steps = 0;
  while (c->hits.empty() && steps < 200) {
    bullet->Step(0.02f);
    ++steps;
  }
  EXPECT_NEAR(steps, 100, 1);  // two seconds of 0.02 s steps
  ASSERT_EQ(c->hits.size(), 1u);
  EXPECT_FALSE(c->hits[0].splash);
  EXPECT_TRUE(c->hits[0].poweredUp);
  EXPECT_TRUE(c->hits[0].boosted);
  EXPECT_TRUE(c->hits[0].hitAnim);
  EXPECT_EQ(level.impactsForward, 1);
  EXPECT_EQ(bullet->LastImpactClip(), static_cast<int>(ug::ImpactEffectiveness::Effective));
  // Impact, then a short clean-up, then back to the pool, hidden.
  EXPECT_GT(StepsUntilFree(), 10);
  EXPECT_EQ(level.returned, 1);
  EXPECT_FALSE(bullet->gameObject().activeSelf());
}

TEST_F(BulletTest, ArcRisesAboveTheStraightLineMidFlight) {
  FakeCreature* c = Creature({0, 0, 5});
  Fire(c, CombatTower(ug::HardedBaseTowerCode::Peashooter).Damage(6).Range(2).ReloadTime(1));
  for (int i = 0; i < 50; ++i) bullet->Step(0.02f);  // c = 0.5: full arc, 0.6 x 5 up
  const engine::Vector3 p = bullet->transform().position();
  EXPECT_NEAR(p.z, 2.5f, 1e-4f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
}

TEST_F(BulletTest, DirectHitOnAResistantCreaturePlaysTheIneffectiveClipAndAVanishedTargetTakesNothing) {
  FakeCreature* resistant = Creature({0, 0, 0.5f}, 0, 10, 0.5f);
  Fire(resistant, CombatTower(ug::HardedBaseTowerCode::Peashooter).Damage(6).Range(2).ReloadTime(1));
  StepsUntilFree();
  ASSERT_EQ(resistant->hits.size(), 1u);
  EXPECT_EQ(bullet->LastImpactClip(), static_cast<int>(ug::ImpactEffectiveness::Ineffective));

  FakeCreature* gone = Creature({0, 0, 0.5f});
  Fire(gone, CombatTower(ug::HardedBaseTowerCode::Peashooter).Damage(6).Range(2).ReloadTime(1));
  gone->gameObject().SetActive(false);  // back in the creature pool mid-flight
  StepsUntilFree();
  EXPECT_TRUE(gone->hits.empty());
  EXPECT_EQ(level.impactsForward, 2);  // the impact effect still shows where it landed
}

TEST_F(BulletTest, SplashScalesFromOneAtTheCentreToATenthAtTheEdgeAndMissesWhatIsOutside) {
  // The shot bursts where it is when its flight time is up: find that point first,
  // then put creatures around it.
  FakeCreature* target = Creature({0, 0, 1});
  const ug::GDTowerItem wd = CombatTower(ug::HardedBaseTowerCode::Cannon)
                                 .Damage(14)
                                 .Range(2)
                                 .ReloadTime(2)
                                 .Splash(0.5f)
                                 .BulletVisualId(1);
  Fire(target, wd, false, true);
  const int flightSteps = static_cast<int>(std::ceil(bullet->TimeToTarget() / 0.02f - 1e-3f));
  for (int i = 0; i < flightSteps - 1; ++i) bullet->Step(0.02f);
  ASSERT_EQ(bullet->GetState(), Bullet::State::Travelling);
  const engine::Vector3 p = bullet->transform().position();
  FakeCreature* centre = Creature(p);
  FakeCreature* half = Creature(p + engine::Vector3(0.25f, 0, 0));  // d² / r² = 0.25
  FakeCreature* edge = Creature(p + engine::Vector3(0, 0.5f, 0));   // d = radius
  FakeCreature* outside = Creature(p + engine::Vector3(0, 0, 0.6f));
  target->transform().SetPosition(p + engine::Vector3(0, 0, -0.7f));  // dodged out of the radius
  StepsUntilFree();
  ASSERT_EQ(centre->hits.size(), 1u);
  EXPECT_TRUE(centre->hits[0].splash);
  EXPECT_TRUE(centre->hits[0].boosted);
  EXPECT_FLOAT_EQ(centre->hits[0].damageScale, 1.0f);
  ASSERT_EQ(half->hits.size(), 1u);
  EXPECT_NEAR(half->hits[0].damageScale, 0.75f, 1e-4f);
  ASSERT_EQ(edge->hits.size(), 1u);
  EXPECT_FLOAT_EQ(edge->hits[0].damageScale, 0.1f);
  EXPECT_TRUE(outside->hits.empty());
  EXPECT_TRUE(target->hits.empty());  // the target only if inside
  EXPECT_EQ(level.impactsUp, 1);
  EXPECT_EQ(bullet->LastImpactClip(), 0);
}

TEST_F(BulletTest, ChainCountComesFromTheSpecialTypeCappedAtTen) {
  struct Case {
    int32_t special;
    bool chain;
    int maxChain;
  };
  for (const Case& tc : {Case{305, true, 5}, Case{315, true, 10}, Case{398, true, 10}, Case{399, false, 0},
                         Case{299, false, 0}}) {
    SCOPED_TRACE(tc.special);
    ug::GDTowerItem wd = ChainRecord(tc.special, 100);
    EXPECT_EQ(Bullet::IsChainRecord(wd), tc.chain);
    if (!tc.chain) continue;
    // Twelve creatures in a row, all in range of each other.
    level.creatures.clear();
    std::vector<FakeCreature*> row;
    for (int i = 0; i < 12; ++i) row.push_back(Creature({0, 0, 0.3f * static_cast<float>(i + 1)}));
    Fire(row[0], wd);
    bullet->Step(0.02f);
    EXPECT_EQ(static_cast<int>(bullet->ChainData().HitCreatureList.size()), tc.maxChain);
    StepsUntilFree();
  }
}

TEST_F(BulletTest, ChainHopsToTheNearestAliveCreatureWithinTheSquaredRangeAndHitsThemInTurn) {
  // SpecialValue 0.5 is a squared distance (about 0.71 units).
  FakeCreature* t = Creature({0, 0, 0});
  FakeCreature* dead = Creature({0, 0, 0.2f});  // nearest, but defeated
  dead->alive = false;
  FakeCreature* a = Creature({0.3f, 0, 0});   // 0.09 from t
  FakeCreature* b = Creature({0, 0, 0.6f});   // 0.36 from t, 0.45 from a
  FakeCreature* c = Creature({0, 0, 1.3f});   // 0.49 from b only
  FakeCreature* e = Creature({0, 0, 2.05f});  // 0.5625 from c: out
  Fire(t, ChainRecord(305, 0.5f, 3), true, false);
  bullet->Step(0.02f);  // the one travelling step builds the chain and its line
  const std::vector<ug::CombatCreature*> expected{t, a, b, c};
  EXPECT_EQ(bullet->ChainData().HitCreatureList, expected);
  EXPECT_EQ(bullet->ChainData().linePoints.size(), 1u + 5u * 4u);
  EXPECT_EQ(bullet->ChainData().lineRend->positionCount(), 21);

  // Ten creatures a second along the chain, in chain order, each with the level's shock.
  std::vector<int> firstHitStep(4, -1);
  std::vector<FakeCreature*> order{t, a, b, c};
  for (int step = 2; step <= 40; ++step) {
    bullet->Step(0.02f);
    for (size_t i = 0; i < order.size(); ++i)
      if (firstHitStep[i] < 0 && !order[i]->hits.empty()) firstHitStep[i] = step;
  }
  EXPECT_NEAR(firstHitStep[0], 6, 1);  // about a tenth of a second after the shot
  for (size_t i = 1; i < order.size(); ++i) EXPECT_NEAR(firstHitStep[i] - firstHitStep[i - 1], 5, 1);
  for (FakeCreature* f : order) {
    ASSERT_EQ(f->hits.size(), 1u);
    EXPECT_FALSE(f->hits[0].hitAnim);
    EXPECT_TRUE(f->hits[0].poweredUp);
    ASSERT_EQ(f->shocks.size(), 1u);
    EXPECT_FLOAT_EQ(f->shocks[0], 0.7f);
  }
  EXPECT_TRUE(dead->hits.empty());
  EXPECT_TRUE(e->hits.empty());
  EXPECT_EQ(level.impactsForward, 4);
  EXPECT_EQ(bullet->GetState(), Bullet::State::PreCleanup);
  // Cleaned up the chain duration after its first damage step.
  const int more = StepsUntilFree();
  EXPECT_NEAR(40 + more, 1 + 60, 1);
}

TEST_F(BulletTest, ChainWithNobodyNearDamagesOnlyTheTargetAlongAFourPointLine) {
  FakeCreature* t = Creature({0, 0, 1});
  FakeCreature* far = Creature({0, 0, 3});
  Fire(t, ChainRecord(305, 0.8f, 1));
  bullet->Step(0.02f);
  ASSERT_EQ(bullet->ChainData().HitCreatureList.size(), 1u);
  const auto& line = bullet->ChainData().linePoints;
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line.front(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(line.back(), engine::Vector3(0, 0, 1));
  // The middle points bulge along the normals: start up +y, creature +z.
  EXPECT_GT(line[1].y, 0.0f);
  StepsUntilFree();
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_FLOAT_EQ(t->shocks.at(0), 0.6f);
  EXPECT_TRUE(far->hits.empty());
}

TEST_F(BulletTest, ChainPlaysWithTheTuningItWasGiven) {
  FakeCreature* t = Creature({0, 0, 0});
  FakeCreature* a = Creature({0, 0, 0.3f});
  // 25 creatures a second, the line gone half a second after the first damage step,
  // fading from 1 to 0 over that half second.
  bullet->SetChainTuning(std::make_shared<ug::ChainTuning>(
      ug::ChainTuning{0.5f, 25.0f, ug::GDAnimCurve::Linear(0, 1, 0.5f, 0)}));
  Fire(t, ChainRecord(302, 0.5f));
  bullet->Step(0.02f);
  ASSERT_EQ(bullet->ChainData().HitCreatureList.size(), 2u);
  int firstHit[2] = {-1, -1};
  int steps = 1;
  while (bullet->GetState() != Bullet::State::Free && steps < 200) {
    bullet->Step(0.02f);
    ++steps;
    if (steps == 13) {
      const engine::Material* m = bullet->ChainData().lineRend->material();
      ASSERT_NE(m, nullptr);
      EXPECT_NEAR(m->GetFloat(engine::Shader::PropertyToID("_Fade")), 0.52f, 0.01f);  // 0.24 s in
    }
    for (int i = 0; i < 2; ++i)
      if (firstHit[i] < 0 && !(i ? a : t)->hits.empty()) firstHit[i] = steps;
  }
  EXPECT_EQ(firstHit[0], 3);  // 0.5, then 1.0 creatures owed
  EXPECT_EQ(firstHit[1], 5);
  EXPECT_NEAR(steps, 1 + 25, 1);
}

TEST_F(BulletTest, ChainSkipsACreatureThatLeftPlayBeforeItsTurn) {
  FakeCreature* t = Creature({0, 0, 0});
  FakeCreature* a = Creature({0, 0, 0.3f});
  Fire(t, ChainRecord(302, 0.5f));
  bullet->Step(0.02f);
  ASSERT_EQ(bullet->ChainData().HitCreatureList.size(), 2u);
  a->gameObject().SetActive(false);
  StepsUntilFree();
  EXPECT_EQ(t->hits.size(), 1u);
  EXPECT_TRUE(a->hits.empty());
}

}  // namespace
}  // namespace ugtest
