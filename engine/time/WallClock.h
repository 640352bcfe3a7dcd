#pragma once
// Wall-clock helpers: engine seconds (whole seconds since 2001-01-01 00:00:00 UTC),
// local calendar fields, and .NET-style tick counts (100 ns since 0001-01-01).
//
// "Now" comes from the system clock plus a settable offset; tests and developer
// tools can pin it with SetFakeNow and pin the local time zone with SetFakeUtcOffset.
#include <cstdint>
#include <optional>

namespace engine {

struct CivilDate {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const CivilDate&) const = default;
};

class WallClock {
 public:
  // Unix time of 2001-01-01 00:00:00 UTC.
  static constexpr int64_t EngineEpochUnixSeconds = 978307200;
  // .NET ticks of 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621355968000000000LL;
  static constexpr int64_t TicksPerSecond = 10000000LL;
  static constexpr int64_t TicksPerDay = 864000000000LL;

  // Current instant as microseconds since the Unix epoch (fake or system, plus offset).
  static int64_t NowUnixMicros();
  static int64_t NowUnixSeconds();
  // Whole seconds since 2001-01-01 00:00:00 UTC (floor).
  static int64_t EngineSecondsNow();
  static int64_t EngineSecondsFromUnix(int64_t unixSeconds) { return unixSeconds - EngineEpochUnixSeconds; }

  // Local calendar fields of now.
  static int LocalHour();     // 0..23
  static int LocalWeekday();  // 0 = Sunday .. 6 = Saturday
  static int LocalMonth();    // 1..12
  static int LocalDay();      // 1..31
  static int LocalYear();
  // Offset of local time from UTC at the given instant, in seconds.
  static int64_t UtcOffsetSeconds(int64_t unixSeconds);

  // Tick counts of now: local wall time and UTC.
  static int64_t LocalTicksNow();
  static int64_t UtcTicksNow();
  static int64_t TicksFromUnixMicros(int64_t unixMicros) { return UnixEpochTicks + unixMicros * 10; }
  // The calendar date of a tick value (proleptic Gregorian), and back (midnight).
  static CivilDate DateOfTicks(int64_t ticks);
  static int64_t TicksOfDate(const CivilDate& date);

  // Days since 1970-01-01 of a civil date, and back.
  static int64_t DaysFromCivil(int year, int month, int day);
  static CivilDate CivilFromDays(int64_t days);

  // ---- overrides ----
  // Pins now to a Unix instant (microseconds); nullopt returns to the system clock.
  static void SetFakeNow(std::optional<int64_t> unixMicros);
  // Shifts now by a number of seconds (applies to the fake instant too).
  static void SetOffsetSeconds(int64_t seconds);
  static int64_t OffsetSeconds();
  // Pins the local time zone to a fixed offset from UTC; nullopt uses the system zone.
  static void SetFakeUtcOffset(std::optional<int64_t> seconds);
  // Clears every override.
  static void ResetOverrides();
};

}  // namespace engine
