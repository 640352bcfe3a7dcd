/*
 * Decides when a level pack is offered, names the texts that explain it, and turns calendar dates
 * into ticks. Type selects which one of the pack's rule fields is read; the others are ignored.
 * The caller supplies the local time, so nothing here reads a clock.
 */
#include "game/data/GDLevelPack.h"

namespace ug {

// Blocks are six hours long: hours 12 to 17 give block 2.
bool MatchTimeBlock(const GDLocalNow& now, int32_t block) { return now.Hour / 6 == block; }

bool MatchDayOfWeekBit(const GDLocalNow& now, int32_t bits) {
  // Keeps the shift below within the seven day bits; a negative shift count would be undefined.
  if (now.DayOfWeek < 0 || now.DayOfWeek > 6) return false;
  return (bits & (1 << now.DayOfWeek)) != 0;
}

bool MatchMonth(const GDLocalNow& now, int32_t month) { return now.Month == month; }

// Both ends are inclusive, so an end date at midnight admits only the first instant of that day.
bool WithinDateRange(const GDLocalNow& now, int64_t start, int64_t end) {
  return start <= now.Ticks && now.Ticks <= end;
}

bool GDLevelPack::IsAvailable(const GDLocalNow& now) const {
  switch (Type) {
    case GDLPType::AlwayOn: return true;
    case GDLPType::TimeBased: return MatchTimeBlock(now, TimeBlock);
    case GDLPType::DayBased: return MatchDayOfWeekBit(now, DayBits);
    case GDLPType::MonthBased: return MatchMonth(now, Month);
    case GDLPType::DateBased: return WithinDateRange(now, SDate, EDate);
    default: return false;
  }
}

std::vector<std::string> GDLevelPack::AvailabilityTextKeys() const {
  static const char* kDays[] = {"~DaySun", "~DayMon", "~DayTue", "~DayWed", "~DayThu", "~DayFri", "~DaySat"};
  static const char* kMonths[] = {"~AvailJan", "~AvailFeb", "~AvailMar", "~AvailApr", "~AvailMap", "~AvailJun",
                                  "~AvailJul", "~AvailAug", "~AvailSep", "~AvailOct", "~AvailNov", "~AvailDec"};
  std::vector<std::string> keys;
  switch (Type) {
    case GDLPType::TimeBased:
      // The range check keeps keys to the four blocks that an hour of 0 to 23 can produce.
      if (TimeBlock >= 0 && TimeBlock <= 3) keys.push_back("~AvailTime" + std::to_string(TimeBlock));
      break;
    case GDLPType::DayBased:
      keys.push_back("~AvailOn");
      for (int day = 0; day < 7; ++day)
        if (DayBits & (1 << day)) keys.push_back(kDays[day]);
      break;
    case GDLPType::MonthBased:
      if (Month >= 1 && Month <= 12) keys.push_back(kMonths[Month - 1]);
      break;
    case GDLPType::DateBased:
      keys = {"~AvailFrom", "~AvailTo"};
      break;
    default: break;
  }
  return keys;
}

namespace {
// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Days since 1970-01-01 (H. Hinnant's algorithm), then shifted to year 1.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are moved down by 399 to round to the lower
  // era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Years are counted from March, which puts the leap day last: 1 March gives 0 and 1 January
  // gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t since1970 = era * 146097 + doe - 719468;
  return since1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}
}  // namespace

int64_t DateTimeTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  const int64_t days = DaysFromCivil(year, month, day);
  // Widening to 64 bits comes before multiplying. No field is range-checked, so hour 24 simply
  // means midnight of the next day.
  const int64_t seconds = days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
  return seconds * 10'000'000;
}

}  // namespace ug
