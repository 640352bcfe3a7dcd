/*
 * Derives every wall-clock reading from one instant, NowUnixMicros, which applies the overrides
 * held in State. Local fields add the UTC offset to that instant and then split the sum as if it
 * were UTC. Dates go through day counts from 1970, which CivilFromDays and DaysFromCivil convert
 * in both directions. Divisions that may meet negative values round down, so instants before 1970
 * land on the right day.
 */
#include "engine/time/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct Overrides {
  std::optional<int64_t> fakeNowMicros;
  std::optional<int64_t> fakeUtcOffset;
  int64_t offsetSeconds = 0;
};

Overrides& State() {
  static Overrides state;
  return state;
}

// C++ division truncates toward zero: -1 / 86400 is 0, but one second before the epoch belongs to
// day -1, which this returns.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

// Local wall-clock seconds (as if UTC) of the current instant.
int64_t LocalSecondsNow() {
  const int64_t utc = WallClock::NowUnixSeconds();
  return utc + WallClock::UtcOffsetSeconds(utc);
}

}  // namespace

int64_t WallClock::NowUnixMicros() {
  const Overrides& s = State();
  int64_t base;
  if (s.fakeNowMicros) {
    base = *s.fakeNowMicros;
  } else {
    base = std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count();
  }
  // The offset is added to a pinned instant as well, so a test can hold now still and still shift
  // it.
  return base + s.offsetSeconds * 1000000;
}

int64_t WallClock::NowUnixSeconds() {
  return FloorDiv(NowUnixMicros(), 1000000);
}

int64_t WallClock::EngineSecondsNow() {
  return EngineSecondsFromUnix(NowUnixSeconds());
}

int64_t WallClock::UtcOffsetSeconds(int64_t unixSeconds) {
  if (State().fakeUtcOffset) {
    return *State().fakeUtcOffset;
  }
  // The zone is looked up for the given instant, so daylight saving follows the date asked about,
  // not today. A failed conversion counts as UTC.
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) {
    return 0;
  }
  return local.tm_gmtoff;
}

int WallClock::LocalHour() {
  const int64_t secs = LocalSecondsNow();
  // Whole hours minus the hours of whole days. At -3600 seconds that is -1 - (-1 * 24) = 23.
  return static_cast<int>(FloorDiv(secs, 3600) - FloorDiv(secs, 86400) * 24);
}

// Adding 7 before the last remainder keeps days before 1970 non-negative: day -1 gives (-1 + 7 +
// 4) % 7 = 3, a Wednesday.
int WallClock::LocalWeekday() {
  const int64_t days = FloorDiv(LocalSecondsNow(), 86400);
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int WallClock::LocalMonth() {
  return CivilFromDays(FloorDiv(LocalSecondsNow(), 86400)).month;
}
int WallClock::LocalDay() {
  return CivilFromDays(FloorDiv(LocalSecondsNow(), 86400)).day;
}
int WallClock::LocalYear() {
  return CivilFromDays(FloorDiv(LocalSecondsNow(), 86400)).year;
}

int64_t WallClock::UtcTicksNow() {
  return TicksFromUnixMicros(NowUnixMicros());
}

int64_t WallClock::LocalTicksNow() {
  // Now is read once, so the offset belongs to the same instant as the ticks even across a zone
  // change.
  const int64_t micros = NowUnixMicros();
  const int64_t offset = UtcOffsetSeconds(FloorDiv(micros, 1000000));
  return TicksFromUnixMicros(micros) + offset * TicksPerSecond;
}

CivilDate WallClock::DateOfTicks(int64_t ticks) {
  const int64_t daysSinceYear1 = FloorDiv(ticks, TicksPerDay);
  // UnixEpochTicks is exactly 719162 days, so the division loses nothing.
  return CivilFromDays(daysSinceYear1 - UnixEpochTicks / TicksPerDay);
}

int64_t WallClock::TicksOfDate(const CivilDate& date) {
  return (DaysFromCivil(date.year, date.month, date.day) + UnixEpochTicks / TicksPerDay) * TicksPerDay;
}

// Civil calendar conversions after Howard Hinnant's public-domain algorithms.
int64_t WallClock::DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  // Days before the month, with March as 0: April has mp = 1 and (153 + 2) / 5 = 31, the length of
  // March.
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make a 400-year cycle, and 719468 shifts the count so that 1970-01-01 is day 0.
  return era * 146097 + doe - 719468;
}

CivilDate WallClock::CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  // The corrections take out leap days before dividing. On the cycle's last day, (146096 - 100 + 4
  // - 1) / 365 gives year 399, where a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return CivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

void WallClock::SetFakeNow(std::optional<int64_t> unixMicros) {
  State().fakeNowMicros = unixMicros;
}
void WallClock::SetOffsetSeconds(int64_t seconds) {
  State().offsetSeconds = seconds;
}
int64_t WallClock::OffsetSeconds() {
  return State().offsetSeconds;
}
void WallClock::SetFakeUtcOffset(std::optional<int64_t> seconds) {
  State().fakeUtcOffset = seconds;
}
void WallClock::ResetOverrides() {
  State() = Overrides{};
}

}  // namespace engine
