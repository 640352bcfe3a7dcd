// Standard and random waves and the wave announcer in a runner with stand-in creatures.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/LE_WaveAnnouncer.h"
#include "game/level/LE_WaveRandom1.h"
#include "tests/game/level/WaveFixture.h"

using namespace ugtest;
using ug::LEStatus;

namespace {

std::vector<float> ReleaseTimes() {
  std::vector<float> t;
  for (const auto& r : StandInCreature::Releases()) t.push_back(r.waveTime);
  return t;
}

}  // namespace

// The interval counts from the actual release, not from the planned time, so lateness adds up:
// 2.25 + 1 = 3.25 is not yet more than 1 s later, which makes the second release 3.5. Steps of
// 0.25 are exact in floating point, so the times can be compared for equality.
TEST_F(WaveTest, StandardWaveReleasesAfterStartTimeThenOneIntervalAfterEachRelease) {
  BuildWithPool({Start(10), StandardWave(10, 0, {KindA, KindA, KindA}, 2, 1)});
  Frames(40, 0.25);
  // First frame past 2 s, then the first frame more than 1 s after each release.
  EXPECT_EQ(ReleaseTimes(), (std::vector<float>{2.25f, 3.5f, 4.75f}));
  EXPECT_EQ(Wave(10)->GetUnitReleased(), 3);
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Running);  // until each creature reports back
}

TEST_F(WaveTest, WaveFinishesWhenEveryReleasedCreatureWonOrLostAndItsCreatureReturnsOnAnimEnd) {
  BuildWithPool({Start(10), StandardWave(10, 0, {KindA, KindB}, 0, 0.5f)});
  Frames(20, 0.25);
  std::vector<StandInCreature*> out = Active();
  ASSERT_EQ(out.size(), 2u);
  // Read before the win, because a creature that wins costs the trunk hit points.
  const float trunk = runner->TrunkHP();
  out[0]->Win();
  EXPECT_LT(runner->TrunkHP(), trunk);
  // One of the two creatures is still out, so a single report must not finish the wave.
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Running);
  out[1]->Lose();
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Finished);
  EXPECT_EQ(Wave(10)->GetUnitWon(), 1);
  EXPECT_EQ(Wave(10)->GetUnitLost(), 1);
  // Back in the pool only once its last animation has ended.
  EXPECT_EQ(pool->GetActiveCreatures().size(), 2u);
  // Ending the animation is what deactivates the creature, clears its icon and frees its place;
  // the other creature's animation has not ended, so one stays active.
  out[0]->Finish();
  EXPECT_FALSE(out[0]->gameObject().activeSelf());
  EXPECT_EQ(out[0]->GetHUDIcon(), nullptr);
  EXPECT_EQ(pool->GetActiveCreatures().size(), 1u);
}

// F_TimeToNextWave, and whether the successor starts while the creatures still walk.
class WaveTimeToNextTest : public WaveTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

// Both releases are out after 1.5 s, the second being the first frame more than 1 s after 0.25 s.
// With a time of 5 the successor is due after 6.5 s and starts at 6.75 s; otherwise it has to wait
// for the wave to finish.
TEST_P(WaveTimeToNextTest, SuccessorStartsAfterTheLatestReleaseOnlyWhenPositiveAndOnlyOnce) {
  const auto [toNext, startedEarly] = GetParam();
  BuildWithPool(
      {Start(10), StandardWave(10, 20, {KindA, KindA}, 0, 1, toNext), StandardWave(20, 0, {KindB}, 0, 1)});
  Frames(6, 0.25);  // released at 0.25 s and 1.5 s
  ASSERT_EQ(Wave(10)->GetUnitReleased(), 2);
  const float lastRelease = Wave(10)->GetLastUnitReleaseTime();
  Frames(24, 0.25);  // 6 s later, creatures still walking
  EXPECT_EQ(Wave(20)->GetStatus() == LEStatus::Running, startedEarly);
  // Worked through: wave 10 stands at 7.5 s. Wave 20 started at 6.75 s and has counted the three
  // frames since, 0.75 s. 7.5 - 0.75 - 0.25 gives 6.5, which is the last release at 1.5 plus 5.
  if (startedEarly) {
    // Started on the first frame more than 5 s after the latest release (and ran from the next).
    EXPECT_FLOAT_EQ(Wave(10)->GetTotalWaveTimer() - Wave(20)->GetTotalWaveTimer() - 0.25f, lastRelease + 5);
  }
  // The filter matters in the timed case, where wave 20 has its own creature out. Making that one
  // lose as well would finish wave 20 and break the check that it is still running.
  for (StandInCreature* cb : Active()) {
    if (cb->GetWave() == Wave(10)) cb->Lose();
  }
  // One frame lets the finished wave start its successor if the timer has not done so already.
  Frames(1, 0.25);
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Finished);
  EXPECT_EQ(Wave(20)->GetStatus(), LEStatus::Running);
  EXPECT_EQ(runner->List().GetWaveStarted(), 2);  // the successor is not started twice
}

// Zero and a negative time both mean that the successor waits for completion; 5 is the timed case.
INSTANTIATE_TEST_SUITE_P(Waves, WaveTimeToNextTest,
                         ::testing::Values(std::pair{0.0f, false}, std::pair{-1.0f, false},
                                           std::pair{5.0f, true}));

// Waves that can overlap need their creatures at the same time, so their counts add up. Waves that
// follow on completion can share creatures, so the larger count is enough.
TEST_F(WaveTest, CreatureCountsAddForTimedSuccessorsKeepTheLargerOtherwiseAndCoverRandomWaves) {
  BuildWithPool({Start(10), StandardWave(10, 20, {KindA, KindA}, 0, 1, 5),  // starts 20 by its timer
                 StandardWave(20, 30, {KindA, KindB}, 0, 1, -1),            // 30 only on completion
                 StandardWave(30, 40, {KindA, KindA, KindA, KindA, KindB, KindB}, 0, 1),
                 RandomWave(40, 0, KindB, KindC, 5, 0, 1)});
  Frames(1);
  const auto& counts = runner->List().GetCreatureCounts();
  // A: 2 + 1 (timed) = 3, then max(3, 4) = 4. B: 1, max(1, 2) = 2, + 3 from the random
  // wave's slot 0. C: 2 from the random wave only.
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(*counts.Find("TestCreatureA"), 4);
  EXPECT_EQ(*counts.Find("TestCreatureB"), 5);
  EXPECT_EQ(*counts.Find("TestCreatureC"), 2);
  // The pool holds twice the counted need: 2 * 11 = 22 in total, and 2 * 2 = 4 of kind C.
  EXPECT_EQ(pool->GetTotalCreaturePool(), 2 * (4 + 5 + 2));
  EXPECT_EQ(pool->GetCreaturePool().Find("TestCreatureC")->size(), 4u);
  // Score totals come from the standard waves only.
  EXPECT_FLOAT_EQ(Wave(10)->GetCreatureHPScore(), 20);
  EXPECT_FLOAT_EQ(Wave(20)->GetCreaturePointScore(), 8);
  // The terms fit 10 for each A and 20 for each B: two A make 20, one of each makes 30, four A and
  // two B make 80. The random wave adds nothing.
  EXPECT_FLOAT_EQ(runner->List().GetTotalWaveScore(), 20 + 30 + 80);
}

// With no release there is no creature to report a win or a loss, so the wave is still running
// after 200 frames, or 50 s, and the level stays open.
TEST_F(WaveTest, StandardWaveWithNoCreaturesNeverFinishesSoTheLevelIsNotWon) {
  BuildWithPool({Start(10), StandardWave(10, 0, {}, 0, 1)});
  Frames(200, 0.25);
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Running);
  EXPECT_FALSE(runner->IsLevelCompleted());
}

TEST_F(WaveTest, NoFreeCreatureSkipsTheReleaseAndRetriesAfterTheNextInterval) {
  BuildWithPool({Start(10), StandardWave(10, 0, {KindA, KindA, KindA}, 0, 1)});
  // Preloads the pool and lets the wave release its first creature at 0.25 s, so one of the six is
  // already out before the loop takes four more.
  Frames(1, 0.25);
  // Pool of 6 A: take four away, leaving two.
  for (int i = 0; i < 4; ++i) pool->RequestCreatureFromPool("TestCreatureA")->gameObject().SetActive(true);
  // Runs to 3.25 s. The release at 1.5 s takes the last free creature, and the attempt at 2.75 s
  // finds none and leaves the count at 2.
  Frames(12, 0.25);
  EXPECT_EQ(Wave(10)->GetUnitReleased(), 2);
  Active().front()->gameObject().SetActive(false);  // one comes back
  // Runs to 4.25 s, which takes in the next attempt at 4.0 s, the first frame more than 1 s after
  // the failed one.
  Frames(4, 0.25);
  EXPECT_EQ(Wave(10)->GetUnitReleased(), 3);
}

// The count of 5.7 is cut down to 5 units, and the two kinds take turns starting with the first,
// so A is released three times and B twice.
TEST_F(WaveTest, RandomWaveAlternatesItsTwoKindsWithDrawnSpeedAndOffsetAndReportsItsWalkedPath) {
  BuildWithPool(
      {Start(10), RandomWave(10, 0, KindA, KindB, 5.7f, 1, 0.5f, 0, -1, /*path*/ 2, /*offsetVar*/ 0.3f,
                             /*speedVar*/ 0.5f)});
  Frames(40, 0.25);
  auto* wave = dynamic_cast<ug::LE_WaveRandom1*>(Event(10));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetUnitCountToRelease(), 5);
  EXPECT_EQ(ReleasedIds(), (std::vector<int32_t>{KindA, KindB, KindA, KindB, KindA}));
  for (const auto& r : StandInCreature::Releases()) {
    EXPECT_TRUE(r.random);
    // The variance of 0.5 only adds to the speed of 1, with the upper end left out. The offset is
    // one of three fixed values rather than a point anywhere in a range.
    EXPECT_GE(r.speed, 1.0f);
    EXPECT_LT(r.speed, 1.5f);
    EXPECT_TRUE(r.offset == -0.75f || r.offset == 0.0f || r.offset == 0.75f) << r.offset;
  }
  EXPECT_EQ(wave->GetPathId(), 2);  // F_PathId, not the offset variance
  // Random-wave creatures get no progress icon.
  for (StandInCreature* cb : Active()) EXPECT_EQ(cb->GetHUDIcon(), nullptr);
  // Losing does not return a creature to the pool, but the wave finishes as soon as the last one
  // has reported.
  for (StandInCreature* cb : Active()) cb->Lose();
  EXPECT_EQ(wave->GetStatus(), LEStatus::Finished);
}

TEST_F(WaveTest, RandomWaveWithNoFreeCreatureLogsAndRetries) {
  BuildWithPool({Start(10), RandomWave(10, 0, KindA, KindA, 1, 1, 0.5f)});
  Frames(1, 0.25);
  // Empties the pool until a request gives null. Each creature has to be activated to count as
  // taken, otherwise the loop would not run out of free ones.
  while (ug::CreatureBase* cb = pool->RequestCreatureFromPool("TestCreatureA"))
    cb->gameObject().SetActive(true);
  // Capturing starts after the pool is drained, so a logged failure comes from the wave's own
  // attempt.
  engine::LogCapture logs;
  Frames(4, 0.25);  // the attempt at 1.25 s
  EXPECT_TRUE(logs.Has(" -------------> Wave: Release Unit == But FAILED!!!"));
  EXPECT_EQ(Wave(10)->GetUnitReleased(), 0);
  pool->ReturnCreatureToPool(pool->GetActiveCreatures().front());
  // The interval is 0.5 s, so after the failure at 1.25 s the next attempt falls at 2.0 s, inside
  // these four frames that end at 2.25 s.
  Frames(4, 0.25);  // the next one interval later
  EXPECT_EQ(Wave(10)->GetUnitReleased(), 1);
}

// A random wave counts the time to its successor from its own start time, here 1 + 3 = 4 s, while
// a standard wave counts from its latest release. Reading the 0.5 as that time would start wave 20
// long before 4 s and fail the first check.
TEST_F(WaveTest, RandomWaveStartsItsSuccessorOnceByTimeEvenWithIntervalVariance) {
  // Interval variance 0.5 sits in the slot a standard wave reads as its time to the next wave.
  BuildWithPool({Start(10), RandomWave(10, 20, KindA, KindB, 4, 1, 1, 0.5f, /*toNext*/ 3),
                 StandardWave(20, 0, {KindB}, 0, 1)});
  Frames(16, 0.25);  // 4 s: not yet 3 s past the start time
  EXPECT_NE(Wave(20)->GetStatus(), LEStatus::Running);
  // Ends at 4.5 s; the first frame past the 4 s limit is the one at 4.25 s.
  Frames(2, 0.25);
  EXPECT_EQ(Wave(20)->GetStatus(), LEStatus::Running);
  EXPECT_TRUE(Wave(10)->GetCheckForNextWaveTrigger());
  EXPECT_EQ(runner->List().GetWaveStarted(), 2);
}

// At 0.125 s a frame, 7 frames make 0.875 s, short of the 0.9 s interval, so releases are 8 frames
// apart. At double speed a frame counts 0.25 s, and 4 frames are needed.
TEST_F(WaveTest, GameSpeedTwoHalvesTheRealTimeBetweenReleasesAndPauseStopsThem) {
  BuildWithPool({Start(10), StandardWave(10, 0, {KindA, KindA, KindA, KindA, KindA}, 0, 0.9f)});
  // A reference to the shared record, so the later size checks see releases made after this line.
  const auto& rel = StandInCreature::Releases();
  Frames(9, 0.125);
  ASSERT_EQ(rel.size(), 2u);
  EXPECT_EQ(rel[1].frame - rel[0].frame, 8);  // 1 s of game time
  runner->OnSpeedUpButton();
  Frames(4, 0.125);
  ASSERT_EQ(rel.size(), 3u);
  EXPECT_EQ(rel[2].frame - rel[1].frame, 4);  // the same game time in half the frames
  runner->OnGamePause();
  Frames(100, 0.125);
  EXPECT_EQ(rel.size(), 3u);
  runner->OnGameResume();
  // Resuming keeps the double speed: 8 frames make 2 s of game time and give two releases. At
  // normal speed they would make 1 s and give one.
  Frames(8, 0.125);
  EXPECT_EQ(rel.size(), 5u);
}

TEST_F(WaveTest, AnnouncerWithoutPauseFinishesAtOnceButRegistersAndClearsItsGroup) {
  BuildWithPool(
      {Start(2), Step(2, 3, 2), Announcer(3, 10, false), StandardWave(10, 0, {KindA, KindB, KindA}, 0, 1)});
  Frames(1);
  // The path has to be registered before the announcer runs; the step ahead of the announcer
  // leaves the time for it.
  runner->RegisterPathIndex(0);
  Frames(3);
  auto* announcer = dynamic_cast<ug::LE_WaveAnnouncer*>(Event(3));
  ASSERT_NE(announcer, nullptr);
  EXPECT_EQ(announcer->GetStatus(), LEStatus::Finished);
  EXPECT_EQ(announcer->GetWaveIndex(), 1);
  // The group is registered and cleared within the frames above, so what remains to be seen is an
  // empty list and rows back in the progress display.
  EXPECT_TRUE(waves->GetRegisteredAnnouncers().empty());
  EXPECT_EQ(waves->GetDisplayState(), ug::WaveProgressDisplayType::Progress);
  EXPECT_EQ(waves->GetPath(0).GetPathId(), 0);
  EXPECT_EQ(waves->GetPath(0).GetDisplayState(), ug::WaveProgressDisplayType::Progress);
  EXPECT_TRUE(waves->GetPath(0).GetUniqueIcons().empty());
  EXPECT_EQ(game->WaveDisplay, "1/1");
}

// Wave 11 is not the successor of any record. It belongs to the announcer at 3 because it stands
// before the next announcer, 12, in the record list.
TEST_F(WaveTest, AnnouncerWithPauseHoldsTheScriptAtNormalSpeedUntilTheNextWaveButton) {
  BuildWithPool({Start(2), Step(2, 3, 2), Announcer(3, 10, true),
                 StandardWave(10, 0, {KindA, KindB, KindA}, 0, 1, -1, 1),
                 StandardWave(11, 0, {KindC}, 0, 1, -1, 0), Announcer(12, 0, true)});
  Frames(1);
  // Path 1 is registered first and so takes row 0, while path 0 takes row 1. The swapped order
  // shows that rows follow registration and not path ids.
  runner->RegisterPathIndex(1);
  runner->RegisterPathIndex(0);
  runner->OnSpeedUpButton();
  Frames(10);
  auto* announcer = dynamic_cast<ug::LE_WaveAnnouncer*>(Event(3));
  ASSERT_NE(announcer, nullptr);
  EXPECT_EQ(announcer->GetStatus(), LEStatus::Running);
  EXPECT_EQ(runner->WaitingAnnouncer(), announcer);
  // The speed-up was switched on before the announcer ran, so waiting at the announcer has
  // switched it off again.
  EXPECT_FALSE(runner->IsSpedUp());
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Uninitialised);
  // Record order groups waves 10 and 11 under this announcer, each on its own row.
  EXPECT_EQ(announcer->GetPathUsed(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(waves->GetDisplayState(), ug::WaveProgressDisplayType::Unique);
  // Wave 10 releases A, B, A on path 1; the repeated A is listed once.
  EXPECT_EQ(waves->GetPath(0).GetUniqueCreatureIds(),
            (std::vector<int32_t>{KindA, KindB}));  // path 1, first revealed
  EXPECT_EQ(waves->GetPath(1).GetUniqueCreatureIds(), (std::vector<int32_t>{KindC}));
  EXPECT_TRUE(game->NextWaveHintShown()) << "the first wave waits without a word";
  // Ends the wait: the announcer finishes, its successor wave 10 starts and the rows return to the
  // progress display.
  runner->OnNextWaveButton();
  Frames(2);
  EXPECT_FALSE(game->NextWaveHintShown());
  EXPECT_EQ(announcer->GetStatus(), LEStatus::Finished);
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Running);
  EXPECT_EQ(waves->GetDisplayState(), ug::WaveProgressDisplayType::Progress);
}

namespace {

// A creature known only through the hooks a wave and the runner use.
struct HookCreature : ug::LECreatureHooks, ug::LEWaveCreatureHooks {
  const ug::GDCreatureItem* GetCreatureData() const override { return data; }
  bool IsStateActive() const override { return walking; }
  engine::Vector3 GetPosition() const override { return {0, 0, 0}; }
  void SetCurse(float) override {}
  void InitialiseForWave(const ug::GDCreatureItem& d, ug::LE_WaveBase* w, const ug::Vantor::VNTLinearSplineW*) override {
    data = &d;
    wave = w;
  }
  // Speed and offset are dropped here, so a random wave's creature looks the same to a test as a
  // standard one.
  void InitialiseForWaveRandom(const ug::GDCreatureItem& d, ug::LE_WaveBase* w, const ug::Vantor::VNTLinearSplineW* p,
                               float, float) override {
    InitialiseForWave(d, w, p);
  }
  void Go() override { walking = true; }
  // Remembers the last call only: true after a null icon, false again once a real icon is set.
  void SetHUDIcon(ug::LEWaveIconHooks* icon) override { iconCleared = icon == nullptr; }

  const ug::GDCreatureItem* data = nullptr;
  ug::LE_WaveBase* wave = nullptr;
  bool walking = false, iconCleared = false;
};

// A pool that is not the game's: it lends hook creatures and notes what comes back.
class HookPool : public engine::Component, public ug::LEPoolHooks {
 public:
  void PreloadTower(int) override {}
  void PreloadBullet(int) override {}
  void PreloadCreature(const engine::OrderedMap<std::string, int32_t>&) override {}
  void PreloadDamageTextSS(int) override {}
  int GetTotalCreaturePool() const override { return 0; }
  void AttachTo(ug::LEManager* runner) override { runner->AttachPool(this); }
  ug::LEWaveCreatureHooks* RequestCreature(const std::string& key) override {
    asked.push_back(key);
    return &lent.emplace_back();
  }
  // Notes the return without removing the creature from `lent`, so visits to active creatures
  // still include it.
  void ReturnCreature(ug::LEWaveCreatureHooks* c) override { returned.push_back(c); }
  ug::LETowerHooks* GetFreeTower(const std::string&) override { return nullptr; }
  void ReturnTower(ug::LETowerHooks*) override {}
  bool HasFreeTower(const std::string&) const override { return false; }
  void ForEachActiveTower(const std::function<void(ug::LETowerHooks&)>&) override {}
  void ForEachActiveCreature(const std::function<void(ug::LECreatureHooks&)>& visit) override {
    for (HookCreature& c : lent) visit(c);
  }
  void AddManaTextSS(const engine::Vector3&, const engine::Vector3&, float) override {}
  void AddDamageTextSS(const engine::Vector3&, const engine::Vector3&, float) override {}
  engine::GameObject* PoolObject() override { return &gameObject(); }
  engine::GameObject* BulletPoolObject() override { return nullptr; }

  std::vector<std::string> asked;
  std::deque<HookCreature> lent;  // kept in place: the wave holds them
  std::vector<ug::LEWaveCreatureHooks*> returned;
};

}  // namespace

TEST_F(WaveTest, WaveRunsOnAnyPoolThroughItsHooks) {
  // Uses Build and not BuildWithPool, so that the hook pool is the one the wave draws from. It has
  // to be attached before the first frames, when the wave asks for creatures.
  ug::LEManager& r = Build({Start(10), StandardWave(10, 0, {KindA, KindB}, 0, 0.5f)});
  HookPool* hooks = world.CreateGameObject("HookPool", &r.gameObject().transform())->AddComponent<HookPool>();
  hooks->AttachTo(&r);
  Frames(20, 0.25);
  // Asserted rather than expected, because the lines below index two lent creatures.
  ASSERT_EQ(hooks->asked, (std::vector<std::string>{"TestCreatureA", "TestCreatureB"}));
  HookCreature& a = hooks->lent[0];
  HookCreature& b = hooks->lent[1];
  EXPECT_TRUE(a.walking && b.walking);
  EXPECT_EQ(a.wave, Wave(10));
  ASSERT_NE(b.data, nullptr);
  EXPECT_EQ(b.data->Id, KindB);
  const float trunk = r.TrunkHP();
  // The test reports on behalf of the creatures, as hook creatures do not report anything
  // themselves.
  Wave(10)->CreatureWin(&a);
  Wave(10)->CreatureLose(&b);
  EXPECT_LT(r.TrunkHP(), trunk);
  EXPECT_EQ(Wave(10)->GetStatus(), LEStatus::Finished);
  // Only the first creature's animation ends, so only that one goes back, with its icon cleared.
  Wave(10)->CreatureAnimFinished(&a);
  EXPECT_EQ(hooks->returned, (std::vector<ug::LEWaveCreatureHooks*>{&a}));
  EXPECT_TRUE(a.iconCleared);
}
