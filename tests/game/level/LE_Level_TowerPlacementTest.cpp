// Placement spots growing into view, the avatar sent to the group's last spot, and the
// tower menu masks.
#include <gtest/gtest.h>

#include "game/level/LE_Level_TowerPlacement.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Follows placement groups as their spots scale up one after another, and checks what happens once
// the last is full: the event finishes and the avatar is sent to the final spot. Group fills the
// record, BuildLevel creates the spots and their visuals, and AddAvatar supplies an avatar that
// logs where it is sent. A separate event type only hands two button masks to the tower rules.
GDLEItem Group(int32_t id, int32_t next, int32_t group, float duration, float delay, bool enable = true) {
  GDLEItem r = Record(id, next, GDLEType::LEVEL_TowerPlacement);
  r.SetB(LEVEL_TowerPlacement::B_Enable, enable);
  r.SetI(LEVEL_TowerPlacement::I_TPGId, group);
  r.SetF(LEVEL_TowerPlacement::F_Duration, duration);
  r.SetF(LEVEL_TowerPlacement::F_Delay, delay);
  return r;
}

class TowerPlacementTest : public StoryTest {};

TEST_F(TowerPlacementTest, FourSpotsStartGrowingAtTheirOffsetsAndTheEventEndsWhenTheLastIsFull) {
  BuildLevel({LevelStart().Next(2).Avatar(true), Group(2, 3, 0, 2, 1), Step(3, 0, -1)});
  AddAvatar();
  Frames(1);  // started; 1/60 s frames from here on
  auto scaleAt = [&](int i) { return visuals[static_cast<size_t>(i)]->localScale().x; };
  struct Case {
    int frames;  // total frames run after the start
    float spot0, spot1, spot2, spot3;
  };
  // Spot i starts growing at 1 + 0.5 i seconds and is full one second later.
  const Case cases[] = {{60, 0, 0, 0, 0}, {90, 0.5f, 0, 0, 0}, {120, 1, 0.5f, 0, 0}, {180, 1, 1, 1, 0.5f}};
  int run = 0;
  for (const Case& c : cases) {
    // The frame counts in the table are cumulative, so only the difference is run.
    Frames(c.frames - run);
    run = c.frames;
    // One frame changes the scale by about 0.017, so the tolerance allows for a single frame of
    // offset.
    EXPECT_NEAR(scaleAt(0), c.spot0, 0.02f) << c.frames;
    EXPECT_NEAR(scaleAt(1), c.spot1, 0.02f) << c.frames;
    EXPECT_NEAR(scaleAt(2), c.spot2, 0.02f) << c.frames;
    EXPECT_NEAR(scaleAt(3), c.spot3, 0.02f) << c.frames;
  }
  EXPECT_EQ(Event<LE_Level_TowerPlacement>(2).GetStatus(), LEStatus::Running);
  // The avatar must not be sent while spots are still growing.
  EXPECT_TRUE(avatar->sentTo.empty());
  // The last spot starts at 2.5 s and is full at 3.5 s, which is frame 210; this stops at 211.
  Frames(31);  // 3.5 s
  EXPECT_EQ(Event<LE_Level_TowerPlacement>(2).GetStatus(), LEStatus::Finished);
  EXPECT_FLOAT_EQ(scaleAt(3), 1.0f);
  ASSERT_EQ(avatar->sentTo.size(), 1u);
  EXPECT_EQ(avatar->sentTo[0], &SpotAt(0, 3));
  EXPECT_TRUE(SpotAt(0, 3).occupiedByAvatar);
  EXPECT_TRUE(data->TheTowerGroup[0]->activeSelf());
}

TEST_F(TowerPlacementTest, OnlyTheFirstGroupOfTheLevelSendsTheAvatarAndDisabledGroupsStayHidden) {
  BuildLevel(
      {LevelStart().Next(2).Avatar(true), Group(2, 3, 0, 0, 0), Group(3, 4, 1, 0, 0, false), Step(4, 0, -1)},
      2);
  AddAvatar();
  // 2.5 seconds give both events time to run in turn. The disabled one must finish as well,
  // without showing its group or adding a second send.
  Frames(150);
  EXPECT_EQ(Event<LE_Level_TowerPlacement>(3).GetStatus(), LEStatus::Finished);
  ASSERT_EQ(avatar->sentTo.size(), 1u);
  EXPECT_EQ(avatar->sentTo[0], &SpotAt(0, 3));
  EXPECT_FALSE(data->TheTowerGroup[1]->activeSelf());
}

TEST_F(TowerPlacementTest, GroupWithoutSpotsEndsAtOnceSoItsChainGoesOn) {
  BuildLevel({Start(2), Group(2, 3, 5, 1, 0), Step(3, 0, -1)});
  // The record asks for a duration of one second, so reaching step 3 within two frames shows that
  // the event did not wait for it.
  Frames(2);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

TEST_F(TowerPlacementTest, ControlEventSetsTheTowerMenuMasksAndFinishes) {
  GDLEItem control = Record(2, 3, GDLEType::LEVEL_TowerPlacementControl);
  // 1054 contains the bit 16 that is also excluded. Expecting both numbers unchanged shows that
  // the masks are stored as given and not combined.
  control.SetI(LEVEL_TowerPlacementControl::I_IncludeMask, 1054);
  control.SetI(LEVEL_TowerPlacementControl::I_ExcludeMask, 16);
  Build({Start(2), control, Step(3, 0, -1)});
  Frames(1);
  EXPECT_EQ(runner->TowerRules().TowerButtonIncludeMask, 1054);
  EXPECT_EQ(runner->TowerRules().TowerButtonExcludeMask, 16);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

}  // namespace
