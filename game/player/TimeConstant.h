#pragma once
#include <cstdint>

namespace ug {

struct TimeConstant {
  static constexpr int64_t OneDayInSec = 86400;
  static constexpr int64_t OneHourInSec = 3600;
  static constexpr int64_t OneMinInSec = 60;
};

}  // namespace ug
