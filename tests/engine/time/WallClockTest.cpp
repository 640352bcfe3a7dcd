/*
 * Fixes the current time and the zone offset through WallClock's overrides, then checks the local
 * calendar fields, the tick dates and the engine seconds derived from them. Three scales meet
 * here: the fake time is in microseconds since 1970, engine seconds count from 2001, and ticks of
 * 100 ns count from the first day of year 1. The overrides are static, so the fixture clears them
 * after each test.
 */
#include "engine/time/WallClock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class WallClockTest : public ::testing::Test {
 protected:
  // Without this a fake time would leak into the next test, and the one on the system clock would
  // no longer read it.
  void TearDown() override { WallClock::ResetOverrides(); }
  // 2026-12-23 07:00:00 UTC, a Wednesday.
  static constexpr int64_t Instant = 1798009200;
};

// The offset is in seconds east of UTC, and weekdays count from Sunday as 0, so Wednesday is 3.
struct ZoneCase {
  int64_t offset;
  int hour, weekday, month, day;
};

TEST_F(WallClockTest, LocalFieldsOfAKnownInstant) {
  WallClock::SetFakeNow(Instant * 1000000);
  // The Unix time 1798009200 less the 978307200 seconds from 1970 to 2001.
  EXPECT_EQ(WallClock::EngineSecondsNow(), 819702000);
  const ZoneCase cases[] = {
      {0, 7, 3, 12, 23},           // UTC
      {9 * 3600, 16, 3, 12, 23},   // UTC+9
      {-8 * 3600, 23, 2, 12, 22},  // UTC-8: still Tuesday the 22nd
      {17 * 3600, 0, 4, 12, 24},   // past midnight: Thursday
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.offset);
    WallClock::SetFakeUtcOffset(c.offset);
    EXPECT_EQ(WallClock::LocalHour(), c.hour);
    EXPECT_EQ(WallClock::LocalWeekday(), c.weekday);
    EXPECT_EQ(WallClock::LocalMonth(), c.month);
    EXPECT_EQ(WallClock::LocalDay(), c.day);
    // Ten million ticks make a second, and the constant is the tick count at the start of 1970.
    // The offset goes in before the conversion, so these are local ticks.
    EXPECT_EQ(WallClock::LocalTicksNow(), (Instant + c.offset) * 10000000 + 621355968000000000LL);
    EXPECT_EQ(WallClock::DateOfTicks(WallClock::LocalTicksNow()), (CivilDate{2026, 12, c.day}));
  }
  // Engine seconds are UTC whatever the zone.
  EXPECT_EQ(WallClock::EngineSecondsNow(), 819702000);
}

TEST_F(WallClockTest, TickDatesMatchTheCalendar) {
  EXPECT_EQ(WallClock::TicksOfDate({2001, 1, 1}), 631139040000000000LL);
  EXPECT_EQ(WallClock::DateOfTicks(0), (CivilDate{1, 1, 1}));
  // The last tick of a leap day still belongs to it; one more, in the next check, is the first of
  // March.
  EXPECT_EQ(WallClock::DateOfTicks(WallClock::TicksOfDate({2024, 2, 29}) + WallClock::TicksPerDay - 1),
            (CivilDate{2024, 2, 29}));
  EXPECT_EQ(WallClock::DateOfTicks(WallClock::TicksOfDate({2024, 2, 29}) + WallClock::TicksPerDay),
            (CivilDate{2024, 3, 1}));
  EXPECT_EQ(WallClock::DateOfTicks(WallClock::TicksOfDate({1999, 12, 31})), (CivilDate{1999, 12, 31}));
}

TEST_F(WallClockTest, OffsetShiftsNowAndInstantsBeforeTheEpochFloor) {
  WallClock::SetFakeNow(Instant * 1000000);
  WallClock::SetOffsetSeconds(86400);
  EXPECT_EQ(WallClock::EngineSecondsNow(), 819702000 + 86400);
  // Half a second before 2001-01-01 is engine second -1, not 0.
  WallClock::SetOffsetSeconds(0);
  // Rounding has to go down: cutting towards zero would give second 0 both just before and just
  // after the epoch.
  WallClock::SetFakeNow(WallClock::EngineEpochUnixSeconds * 1000000 - 500000);
  EXPECT_EQ(WallClock::EngineSecondsNow(), -1);
}

TEST_F(WallClockTest, SystemClockIsAfterTheEngineEpoch) {
  // The bound is a little over 22 years after 2001, so this fails on a machine whose clock is set
  // well into the past.
  EXPECT_GT(WallClock::EngineSecondsNow(), 700000000);
  EXPECT_GE(WallClock::LocalHour(), 0);
  EXPECT_LT(WallClock::LocalHour(), 24);
}

}  // namespace
}  // namespace engine
