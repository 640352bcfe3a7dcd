// The script runner: starting, stepping and chaining events, winning, skipped records.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/level/LE_Level_HoldBack.h"
#include "tests/game/level/LevelRunnerFixture.h"

using namespace ug;
using ugtest::Record;
using ugtest::LevelStart;
using ugtest::Start;
using ugtest::Step;

namespace {

// Plays short chains of test events and reads the order in which they log PreRun, Running, PostRun
// and LevelCompleted. In a Step the third value is the number of frames it runs, with -1 for no
// end, and the fourth says when its successor starts: 0 at its first step, -1 once it has
// finished. A started event is prepared at once but runs from the next frame on, and the level is
// won when no event is left. The public wrappers let a free helper function step the frames and
// search the log.
class ScriptTest : public ugtest::LevelRunnerTest {
 public:
  void RunFor(int n) { Frames(n); }
  int Index(const std::string& call) const { return IndexOf(call); }
};

TEST_F(ScriptTest, WinsOnTheFrameAfterTheLastEventFinishes) {
  // Step 2 runs and finishes in frame 1; the runner finds the script empty in frame 2, and that is
  // when it wins.
  Build({Start(2), Step(2, 0, 1)});
  Frames(1);
  EXPECT_FALSE(runner->IsLevelCompleted());
  Frames(1);
  EXPECT_TRUE(runner->IsLevelCompleted());
  EXPECT_TRUE(hud->endScreenShown);
  EXPECT_TRUE(hud->endScreenIsWin);
  EXPECT_EQ(CountOf("LevelCompleted:2:won"), 1);
}

TEST_F(ScriptTest, AnEventThatNeverFinishesNeverWins) {
  Build({Start(2), Step(2, 0, -1)});
  // Five seconds of play at 60 frames a second.
  Frames(300);
  EXPECT_FALSE(runner->IsLevelCompleted());
}

TEST_F(ScriptTest, DurationZeroStartsTheSuccessorAtTheFirstStepAndItRunsNextFrame) {
  Build({Start(2), Step(2, 3, -1, 0), Step(3, 0, -1)});
  Frames(1);
  EXPECT_GE(IndexOf("PreRun:3"), 0);
  EXPECT_EQ(IndexOf("Running:3"), -1);
  Frames(1);
  EXPECT_GE(IndexOf("Running:3"), 0);
  EXPECT_EQ(CountOf("Running:2"), 2);  // the parent goes on beside it
}

TEST_F(ScriptTest, DurationMinusOneStartsTheSuccessorOnlyWhenFinished) {
  // Step 2 runs for five frames, so four frames show nothing of step 3 and the fifth brings
  // PostRun:2 and then PreRun:3.
  Build({Start(2), Step(2, 3, 5, -1), Step(3, 0, -1)});
  Frames(4);
  EXPECT_EQ(IndexOf("PreRun:3"), -1);
  Frames(1);
  EXPECT_GT(IndexOf("PreRun:3"), IndexOf("PostRun:2"));
}

TEST_F(ScriptTest, EventsFinishingTogetherStartSuccessorsInReverseActivationOrder) {
  // Step 2 runs two frames from frame 1, step 3 one frame from frame 2, so both finish in frame 2.
  // Step 3 was activated last, so its successor 5 is started before 4, and in frame 3 they also
  // run in that order.
  Build({Start(2), Step(2, 4, 2), Step(3, 5, 1), Step(4, 0, -1), Step(5, 0, -1)});
  Frames(1);
  ASSERT_TRUE(runner->StartLE(3));  // a second chain beside the first
  Frames(1);
  const int pre5 = IndexOf("PreRun:5"), pre4 = IndexOf("PreRun:4");
  ASSERT_GE(pre5, 0);
  ASSERT_GE(pre4, 0);
  EXPECT_LT(pre5, pre4);
  EXPECT_EQ(IndexOf("Running:4"), -1);
  EXPECT_EQ(IndexOf("Running:5"), -1);
  Frames(1);
  EXPECT_LT(IndexOf("Running:5"), IndexOf("Running:4"));
}

TEST_F(ScriptTest, ASuccessorStartedEarlyIsNotStartedAgain) {
  // Step 3 starts at the first step of 2, which goes on for three frames. When 2 finishes, its
  // successor must not be started a second time; leDone then counts 2 alone.
  Build({Start(2), Step(2, 3, 3, 0), Step(3, 0, -1)});
  Frames(6);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
  EXPECT_EQ(runner->List().GetLastLEventId(), 3);
  EXPECT_EQ(runner->List().leDone, 1);
}

TEST_F(ScriptTest, StartingAnUnknownIdChangesNothing) {
  Build({Start(2), Step(2, 0, -1)});
  Frames(1);
  const int32_t last = runner->List().GetLastLEventId();
  const size_t active = runner->List().activeLE.size();
  EXPECT_FALSE(runner->StartLE(77));
  EXPECT_EQ(runner->List().GetLastLEventId(), last);
  EXPECT_EQ(runner->List().activeLE.size(), active);
}

TEST_F(ScriptTest, RecordsWithoutAClassAndDuplicateIdsAreSkippedWithALogLine) {
  // Capturing has to begin before the level is built and stepped, or the lines about skipped
  // records could be missed.
  engine::LogCapture log;
  Build({Start(2), Step(2, 5, 1), Record(5, 6, GDLEType::LEVEL_TowerUnlock), Step(2, 0, -1)});
  Frames(1);
  EXPECT_TRUE(log.Has("Level event 5 of type LEVEL_TowerUnlock has no event class; skipped"));
  EXPECT_TRUE(log.HasPart("Level event id 2 is used twice"));
  // Of the four records the start and the first record with id 2 are left; the duplicate does not
  // replace the first.
  EXPECT_EQ(runner->List().leCount, 2);
  Frames(1);
  // The chain ends at the skipped record, so the script has run out.
  EXPECT_TRUE(runner->IsLevelCompleted());
}

TEST_F(ScriptTest, SetUpEventsFinishedAtPostLoadAreNeverStarted) {
  ug::GDLEItem setup = Step(2, 3, 0);
  setup.SetI(1, 1);  // finishes at post-load
  Build({Start(2), setup, Step(3, 0, -1)});
  Frames(1);
  // The entry point moves past the finished event to its successor, so the chain is not cut.
  EXPECT_EQ(runner->List().firstLEId, 3);
  EXPECT_EQ(IndexOf("PreRun:2"), -1);
  EXPECT_GE(IndexOf("PreRun:3"), 0);
}

TEST_F(ScriptTest, EveryEventHearsTheOutcomeOnceStartedOrNot) {
  // Event 9 is no other record's successor, so it is loaded but not started.
  Build({Start(2), Step(2, 0, 1), Step(9, 0, -1)});
  Frames(3);
  ASSERT_TRUE(runner->IsLevelCompleted());
  // The outcome is already settled, so these two calls must not reach the events again or turn the
  // win into a loss.
  runner->LevelHasBeenVictoried();
  runner->LevelHasBeenDefeated();
  EXPECT_EQ(CountOf("LevelCompleted:2:won"), 1);
  EXPECT_EQ(CountOf("LevelCompleted:9:won"), 1);
  EXPECT_EQ(IndexOf("LevelCompleted:9:lost"), -1);
}

TEST_F(ScriptTest, ManaAndPlayTimeGrowOnlyWhileAWaveRuns) {
  UseTestWaves();
  // Sixty frames without a wave, then a wave of 120 frames. At a regeneration of 1 a second its
  // two seconds lift the mana from 20 to 22, and the first second adds nothing.
  Build({LevelStart().Next(2).ManaRegen(1), Step(2, 3, 60), Step(3, 0, 120, -1, GDLEType::WAVE_Standard)});
  Frames(60);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 20);
  EXPECT_FALSE(runner->IsManaRegenActive());
  // The 120 frames of the wave and two more, to leave room for the frame that notices the win.
  Frames(122);
  ASSERT_TRUE(runner->IsLevelCompleted());
  EXPECT_NEAR(runner->LevelPlaytime(), 2.0f, 1e-3f);
  EXPECT_NEAR(runner->SpiritMana(), 22.0f, 1e-3f);
  EXPECT_EQ(runner->List().GetWaveStarted(), 1);
  EXPECT_EQ(runner->List().GetWaveDone(), 1);
}

TEST_F(ScriptTest, NoWavesHoldWaitsForAStepWithoutWavesAndFinishesOnTheNext) {
  UseTestWaves();
  ug::GDLEItem hold = Record(3, 4, GDLEType::LEVEL_HoldBack);
  hold.SetI(LEVEL_HoldBack::I_HoldType, static_cast<int>(LE_Level_HoldBack::HoldTypeEnum::NoWaves));
  // The wave's duration of 0 starts the hold beside it, so the hold sees a wave running before it
  // sees none.
  Build({Start(2), Step(2, 3, 3, 0, GDLEType::WAVE_Standard), hold, Step(4, 0, -1)});
  Frames(4);  // the wave ended in frame 3, frame 4 counted no wave
  EXPECT_EQ(IndexOf("PreRun:4"), -1);
  Frames(1);
  EXPECT_GE(IndexOf("PreRun:4"), 0);
}

// A three-second hold: finished after `frames` frames but not three frames before.
void ExpectTimeHold(ScriptTest& t, ug::LEManager& r, int frames) {
  // Leaves a window of five frames: for 179 the successor must be missing after 176 and present
  // after 181. This keeps rounding in the summed frame times from deciding the test.
  t.RunFor(frames - 3);
  EXPECT_EQ(t.Index("PreRun:3"), -1);
  t.RunFor(5);
  EXPECT_GE(t.Index("PreRun:3"), 0);
  (void)r;
}

// Start, a hold of three game seconds, then a step whose PreRun shows that the hold has ended.
std::vector<ug::GDLEItem> TimeHoldScript() {
  ug::GDLEItem hold = Record(2, 3, GDLEType::LEVEL_HoldBack);
  hold.SetI(LEVEL_HoldBack::I_HoldType, static_cast<int>(LE_Level_HoldBack::HoldTypeEnum::Time));
  hold.SetF(LEVEL_HoldBack::F_TypeValue, 3);
  return {Start(2), hold, Step(3, 0, -1)};
}

TEST_F(ScriptTest, TimeHoldFinishesAfterItsGameTime) {
  Build(TimeHoldScript());
  Frames(1);
  // Three seconds are 180 frames, and one has already been stepped.
  ExpectTimeHold(*this, *runner, 180 - 1);
}

TEST_F(ScriptTest, TimeHoldAtFastSpeedTakesHalfTheFrames) {
  Build(TimeHoldScript());
  Frames(1);
  // Doubles the game time per frame, so three game seconds pass in about 90 frames; the one frame
  // already stepped at normal speed is covered by the window.
  runner->OnSpeedUpButton();
  ExpectTimeHold(*this, *runner, 90 - 1);
}

}  // namespace
