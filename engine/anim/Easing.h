#pragma once
// The standard easing curves (Penner's family plus a spring), selectable by index.
// Each maps (start, end, t) with t in 0..1 to a value that is start at t = 0 and end
// at t = 1; Back, Elastic and Spring overshoot in between.
#include <cstdint>

namespace engine {

// Stored as an index in data files: keep the order.
enum class EaseType : int32_t {
  EaseInQuad = 0,
  EaseOutQuad = 1,
  EaseInOutQuad = 2,
  EaseInCubic = 3,
  EaseOutCubic = 4,
  EaseInOutCubic = 5,
  EaseInQuart = 6,
  EaseOutQuart = 7,
  EaseInOutQuart = 8,
  EaseInQuint = 9,
  EaseOutQuint = 10,
  EaseInOutQuint = 11,
  EaseInSine = 12,
  EaseOutSine = 13,
  EaseInOutSine = 14,
  EaseInExpo = 15,
  EaseOutExpo = 16,
  EaseInOutExpo = 17,
  EaseInCirc = 18,
  EaseOutCirc = 19,
  EaseInOutCirc = 20,
  Linear = 21,
  Spring = 22,
  EaseInBounce = 23,
  EaseOutBounce = 24,
  EaseInOutBounce = 25,
  EaseInBack = 26,
  EaseOutBack = 27,
  EaseInOutBack = 28,
  EaseInElastic = 29,
  EaseOutElastic = 30,
  EaseInOutElastic = 31,
};

inline constexpr int EaseTypeCount = 32;

using EasingFunction = float (*)(float start, float end, float t);

// The function for a type; an index outside the enum gives the linear curve.
EasingFunction GetEasingFunction(EaseType type);
float Ease(EaseType type, float start, float end, float t);
const char* EaseTypeName(EaseType type);

}  // namespace engine
