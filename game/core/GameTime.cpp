/*
 * Stateless helpers over the engine's wall clock: two give seconds, the rest test the local time
 * against a rule's value.
 */
#include "game/core/GameTime.h"

#include "engine/time/WallClock.h"

namespace ug {

int64_t GameTime::TimeNowInSec() { return engine::WallClock::EngineSecondsNow(); }

int64_t GameTime::TimeFromLastEntry(int64_t seconds) { return engine::WallClock::EngineEpochUnixSeconds + seconds; }

bool GameTime::MatchTimeBlock(int block) { return engine::WallClock::LocalHour() / 6 == block; }

// On a Wednesday the bit is 1 << 3 = 8, so a mask of 10 (Monday and Wednesday) matches.
bool GameTime::MatchDayOfWeekBit(int bits) { return (bits & (1 << engine::WallClock::LocalWeekday())) != 0; }

bool GameTime::MatchMonth(int month) { return engine::WallClock::LocalMonth() == month; }

bool GameTime::WithinDateRange(int64_t startTicks, int64_t endTicks) {
  const int64_t now = engine::WallClock::LocalTicksNow();
  return startTicks <= now && now <= endTicks;
}

}  // namespace ug
