/*
 * Checks the menu's pane history at both of its ends, and the calendar tests of the game clock
 * under a faked time and time zone. The two tests share nothing.
 */
#include <gtest/gtest.h>

#include "engine/time/WallClock.h"
#include "game/core/GameTime.h"
#include "game/core/MenuNavigationStack.h"

using namespace ug;

TEST(MenuNavigationStack, FullStackIgnoresPushAndBottomNeverPops) {
  MenuNavigationStack s;
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Current(), (MenuPaneInfo{MenuPane::MainMenuPane, -1}));
  EXPECT_EQ(s.Pop(), (MenuPaneInfo{MenuPane::MainMenuPane, -1}));
  EXPECT_EQ(s.index, 0);
  // Nine pushes on top of the main menu fill all ten places, the last holding 2008.
  for (int i = 0; i < 9; ++i) s.Push(MenuPane::QuestLevelPane, 2000 + i);
  EXPECT_EQ(s.Count(), 10);
  s.Push(MenuPane::LanternPane, -1);
  EXPECT_EQ(s.Current(), (MenuPaneInfo{MenuPane::QuestLevelPane, 2008}));
  // Pop returns the pane that is now on top, not the one removed: 2008 goes and 2007 comes back.
  EXPECT_EQ(s.Pop(), (MenuPaneInfo{MenuPane::QuestLevelPane, 2007}));
}

TEST(GameTime, BlocksWeekdaysAndRangesUseLocalTime) {
  // 2026-12-20 is a Sunday. Pin local time to UTC+9 and now to Sunday 05:59:59 local.
  engine::WallClock::SetFakeUtcOffset(9 * 3600);
  const int64_t days = engine::WallClock::DaysFromCivil(2026, 12, 20);
  // Midnight at UTC+9 falls nine hours before midnight UTC, hence the subtraction.
  const int64_t localMidnightUnix = days * 86400 - 9 * 3600;
  engine::WallClock::SetFakeNow((localMidnightUnix + 5 * 3600 + 59 * 60 + 59) * 1000000);
  EXPECT_TRUE(GameTime::MatchTimeBlock(0));
  EXPECT_FALSE(GameTime::MatchTimeBlock(1));
  EXPECT_TRUE(GameTime::MatchDayOfWeekBit(1));
  EXPECT_FALSE(GameTime::MatchDayOfWeekBit(2));
  EXPECT_TRUE(GameTime::MatchMonth(12));
  engine::WallClock::SetFakeNow((localMidnightUnix + 6 * 3600) * 1000000);
  EXPECT_TRUE(GameTime::MatchTimeBlock(1));

  const int64_t now = engine::WallClock::LocalTicksNow();
  // Both ends of the range count as inside.
  EXPECT_TRUE(GameTime::WithinDateRange(now, now));
  EXPECT_FALSE(GameTime::WithinDateRange(now + 1, now + 10));
  EXPECT_EQ(GameTime::TimeNowInSec(), localMidnightUnix + 6 * 3600 - engine::WallClock::EngineEpochUnixSeconds);
  // The overrides are global and would reach later tests in this process.
  engine::WallClock::ResetOverrides();
}
