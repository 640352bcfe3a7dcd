#pragma once
// The wall-clock helpers the availability rules of level packs and the daily reward use.
// They are reached as GameEngine statics; kept here so data and player code can use them
// without the engine object.
#include <cstdint>

namespace ug {

struct GameTime {
  // Whole seconds since 2001-01-01 00:00:00 UTC.
  static int64_t TimeNowInSec();
  // Unix seconds of StartOfTime + seconds (for showing claim times).
  static int64_t TimeFromLastEntry(int64_t seconds);
  // Local hour block: 00-05 -> 0, 06-11 -> 1, 12-17 -> 2, 18-23 -> 3.
  static bool MatchTimeBlock(int block);
  // Bit (1 << local weekday, Sunday 0) set in `bits`.
  static bool MatchDayOfWeekBit(int bits);
  static bool MatchMonth(int month);
  // Local .NET ticks; both ends inclusive.
  static bool WithinDateRange(int64_t startTicks, int64_t endTicks);
};

}  // namespace ug
