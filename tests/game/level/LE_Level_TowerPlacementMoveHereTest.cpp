// Move-here challenges: which spot is marked, arrival and timeout, and the paper paid
// on a win.
#include <gtest/gtest.h>

#include <map>

#include "game/level/LE_Level_TowerPlacementMoveHere.h"
#include "game/player/PDManager.h"
#include "tests/game/level/LEStoryFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;
using namespace ugtest;

namespace {

GDLEItem MoveHere(int32_t id, int32_t next, bool random, int32_t spot, float timeout, int32_t paper = 50) {
  GDLEItem r = Record(id, next, GDLEType::LEVEL_TowerPlacementMoveHere);
  r.SetB(LEVEL_TowerPlacementMoveHere::B_Random, random);
  r.SetI(LEVEL_TowerPlacementMoveHere::I_TPGId, 0);
  r.SetI(LEVEL_TowerPlacementMoveHere::I_TPIdx, spot);
  r.SetI(LEVEL_TowerPlacementMoveHere::I_PaperReward, paper);
  r.SetF(LEVEL_TowerPlacementMoveHere::F_TimeOut, timeout);
  return r;
}

class MoveHereTest : public StoryTest {};

TEST_F(MoveHereTest, RandomDrawNeverPicksTheFirstTwoOrTheLastOfFourAndFavoursOneOfThree) {
  Build({Start(0)});
  Frames(1);
  struct Case {
    int n;
    std::map<int, double> share;
  };
  // Expected share of the draws for each index, by number of candidates. With three, index 0 gets
  // a quarter and index 1 the rest; with six, indexes 2 to 4 share equally. An index missing from
  // a row must never be drawn.
  const Case cases[] = {{1, {{0, 1.0}}},
                        {2, {{0, 1.0}}},
                        {3, {{0, 0.25}, {1, 0.75}}},
                        {4, {{2, 1.0}}},
                        {6, {{2, 1 / 3.0}, {3, 1 / 3.0}, {4, 1 / 3.0}}}};
  for (const Case& c : cases) {
    std::map<int, int> seen;
    // At 4000 draws the standard deviation of a share is below 0.008, so the 0.03 tolerance is
    // about four deviations wide and chance failures are rare.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
      ++seen[LE_Level_TowerPlacementMoveHere::ChooseCandidateIndex(*runner, c.n)];
    // Only drawn indexes are visited, but a listed one that never came up still fails the test,
    // since its share would push the others out of tolerance.
    for (const auto& [idx, count] : seen) {
      ASSERT_TRUE(c.share.count(idx)) << "n=" << c.n << " picked " << idx;
      EXPECT_NEAR(count / static_cast<double>(draws), c.share.at(idx), 0.03) << "n=" << c.n << " idx=" << idx;
    }
  }
  // No candidates gives -1 rather than an index.
  EXPECT_EQ(LE_Level_TowerPlacementMoveHere::ChooseCandidateIndex(*runner, 0), -1);
}

TEST_F(MoveHereTest, ArrivalOnTheMarkedSpotPaysTenManaAndClearsTheMark) {
  // Regeneration is off, so the only change in mana is the reward: 20 at the start becomes 30.
  BuildLevel({LevelStart().Next(2).ManaRegen(0).Avatar(true), MoveHere(2, 3, false, 1, 20), Step(3, 0, -1)});
  AddAvatar();
  Frames(1);
  auto& e = Event<LE_Level_TowerPlacementMoveHere>(2);
  ASSERT_TRUE(e.foundTP);
  EXPECT_EQ(e.targetTP, &SpotAt(0, 1));
  EXPECT_TRUE(SpotAt(0, 1).moveHere);
  EXPECT_TRUE(data->TheTPMarker->activeSelf());
  EXPECT_EQ(data->TheTPMarker->transform().position(), SpotAt(0, 1).GetSpotPosition());
  runner->TowerRules().SendAvatarTo(&SpotAt(0, 2));  // somewhere else first: nothing
  Frames(10);
  EXPECT_EQ(e.GetStatus(), LEStatus::Running);
  runner->TowerRules().SendAvatarTo(&SpotAt(0, 1));
  Frames(5);
  EXPECT_EQ(e.GetStatus(), LEStatus::Finished);
  EXPECT_TRUE(e.arrivedOntime);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 30);
  EXPECT_FALSE(SpotAt(0, 1).moveHere);
  EXPECT_FALSE(data->TheTPMarker->activeSelf());
}

TEST_F(MoveHereTest, TimeoutCancelsTheRequestWithoutMana) {
  BuildLevel({LevelStart().Next(2).ManaRegen(0).Avatar(true), MoveHere(2, 3, false, 0, 1), Step(3, 0, -1)});
  AddAvatar();
  // The timeout is one second. After 60 frames the event still runs, and three more take it past
  // the limit.
  Frames(60);
  auto& e = Event<LE_Level_TowerPlacementMoveHere>(2);
  EXPECT_EQ(e.GetStatus(), LEStatus::Running);
  Frames(3);
  EXPECT_EQ(e.GetStatus(), LEStatus::Finished);
  EXPECT_FALSE(e.arrivedOntime);
  EXPECT_FALSE(SpotAt(0, 0).moveHere);
  EXPECT_FALSE(data->TheTPMarker->activeSelf());
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 20);
}

TEST_F(MoveHereTest, SpotsWithTowersOrTheAvatarAreNotMarked) {
  BuildLevel({LevelStart().Next(2).ManaRegen(0).Avatar(true), MoveHere(2, 3, true, 0, 20),
              MoveHere(3, 4, false, 3, 20), Step(4, 0, -1)});
  AddAvatar();
  // Between them these lines rule out all four spots: three count as occupied by towers and the
  // avatar stands on the last. The random event then has no candidate, and the fixed one names the
  // avatar's own spot.
  for (int i = 0; i < 3; ++i) SpotAt(0, i).empty = false;
  avatar->current = &SpotAt(0, 3);
  Frames(3);
  EXPECT_FALSE(Event<LE_Level_TowerPlacementMoveHere>(2).foundTP);
  EXPECT_FALSE(Event<LE_Level_TowerPlacementMoveHere>(3).foundTP);
  // Both events have to finish without a spot, otherwise step 4 would not be reached.
  EXPECT_EQ(CountOf("PreRun:4"), 1);
  EXPECT_FALSE(data->TheTPMarker->activeSelf());
}

TEST_F(MoveHereTest, WonLevelPaysThePaperWhetherOrNotASpotWasFoundButALostOneDoesNot) {
  ugtest::TempDir dir;
  for (bool won : {true, false}) {
    PDManager pd(PDCatalogue{}, dir.Path());
    ASSERT_TRUE(pd.LoadOrCreate(LevelPackIds::Story));
    host.pd = &pd;
    // Both passes use the same folder, so the balance may already hold an earlier reward;
    // comparing with this value keeps the passes independent.
    const int32_t before = pd.GetData().Paper.Value();
    BuildLevel({Start(2), MoveHere(2, 3, true, 0, 20, 70), Step(3, 0, 1)});
    // With no free spot the event finds nothing to mark, which shows that the paper does not
    // depend on a challenge having taken place.
    for (FakeSpot* s : spotList) s->empty = false;
    Frames(2);
    ASSERT_FALSE(Event<LE_Level_TowerPlacementMoveHere>(2).foundTP);
    if (won) {
      Frames(2);
      ASSERT_TRUE(runner->IsLevelCompleted());
    } else {
      runner->LevelHasBeenDefeated();
    }
    EXPECT_EQ(pd.GetData().Paper.Value() - before, won ? 70 : 0) << won;
    // The manager is local to this pass, so the host must let go of it before it is destroyed.
    host.pd = nullptr;
    // The second pass builds a new level in the same world. The old runner is destroyed, a frame
    // lets that take effect, and the lists are emptied so that they hold only the new level's
    // spots.
    engine::Destroy(&runner->gameObject());
    Frames(1);
    spotList.clear();
    visuals.clear();
  }
}

}  // namespace
