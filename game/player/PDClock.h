#pragma once
// "Now" for player data: engine seconds (whole seconds since 2001-01-01 00:00:00 UTC),
// from the engine's wall clock.
#include <cstdint>

#include "game/player/TimeConstant.h"

namespace ug {

class PDClock {
 public:
  static int64_t Now();
};

// Pins the engine wall clock to a settable engine-second value while it lives.
class PDClockPin {
 public:
  explicit PDClockPin(int64_t engineSeconds);
  ~PDClockPin();
  PDClockPin(const PDClockPin&) = delete;
  PDClockPin& operator=(const PDClockPin&) = delete;
  void Set(int64_t engineSeconds);
  void Advance(int64_t seconds) { Set(now_ + seconds); }
  int64_t Get() const { return now_; }

 private:
  int64_t now_ = 0;
};

}  // namespace ug
