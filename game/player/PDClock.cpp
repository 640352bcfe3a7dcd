/*
 * Reads player time from the engine's wall clock and lets a pin replace that time.
 */
#include "game/player/PDClock.h"

#include "engine/time/WallClock.h"

namespace ug {

int64_t PDClock::Now() { return engine::WallClock::EngineSecondsNow(); }

PDClockPin::PDClockPin(int64_t engineSeconds) { Set(engineSeconds); }

// Clears the fake time outright, so an outer pin is not restored.
PDClockPin::~PDClockPin() { engine::WallClock::SetFakeNow(std::nullopt); }

void PDClockPin::Set(int64_t engineSeconds) {
  now_ = engineSeconds;
  // Converts engine seconds to Unix microseconds.
  engine::WallClock::SetFakeNow((engineSeconds + engine::WallClock::EngineEpochUnixSeconds) * 1000000);
}

}  // namespace ug
