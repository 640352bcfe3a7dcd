/*
 * Shapes the way a value travels from start to end as t runs from 0 to 1. The curves share one
 * signature and hold no state; most scale the change (end - start) by a function of t and add
 * start. A table pairs each curve with its name at the position of its EaseType value.
 * GetEasingFunction and EaseTypeName both look there and fall back to Linear outside it, and Ease
 * looks up and calls in one step. Most curves use t as given, so callers should keep it within
 * 0..1.
 */
#include "engine/anim/Easing.h"

#include <cmath>

#include "engine/core/Maths.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;  // about 10% overshoot

float Linear(float start, float end, float t) {
  return Mathf::Lerp(start, end, t);
}

float InQuad(float s, float e, float t) {
  return (e - s) * t * t + s;
}
float OutQuad(float s, float e, float t) {
  return -(e - s) * t * (t - 2.0f) + s;
}
// Doubling t gives each half its own 0..1 run, and the halves meet at half the change. For t =
// 0.75 the second half has t = 0.5 and yields 0.875 of the change.
float InOutQuad(float s, float e, float t) {
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * t * t + s;
  }
  t -= 1.0f;
  return -c * 0.5f * (t * (t - 2.0f) - 1.0f) + s;
}

float InCubic(float s, float e, float t) {
  return (e - s) * t * t * t + s;
}
// Shifting t to -1..0 runs the cubic backwards from the end: t = 0.5 gives -0.125 + 1 = 0.875 of
// the change.
float OutCubic(float s, float e, float t) {
  t -= 1.0f;
  return (e - s) * (t * t * t + 1.0f) + s;
}
float InOutCubic(float s, float e, float t) {
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * t * t * t + s;
  }
  t -= 2.0f;
  return c * 0.5f * (t * t * t + 2.0f) + s;
}

float InQuart(float s, float e, float t) {
  return (e - s) * t * t * t * t + s;
}
// An even power loses the sign of the shifted t, so the bracket runs from 0 to -1 and the leading
// minus turns it round; the odd powers (cubic, quint) add 1 instead.
float OutQuart(float s, float e, float t) {
  t -= 1.0f;
  return -(e - s) * (t * t * t * t - 1.0f) + s;
}
float InOutQuart(float s, float e, float t) {
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * t * t * t * t + s;
  }
  t -= 2.0f;
  return -c * 0.5f * (t * t * t * t - 2.0f) + s;
}

float InQuint(float s, float e, float t) {
  return (e - s) * t * t * t * t * t + s;
}
float OutQuint(float s, float e, float t) {
  t -= 1.0f;
  return (e - s) * (t * t * t * t * t + 1.0f) + s;
}
float InOutQuint(float s, float e, float t) {
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * t * t * t * t * t + s;
  }
  t -= 2.0f;
  return c * 0.5f * (t * t * t * t * t + 2.0f) + s;
}

// The cosine term starts at minus the full change, so the change is added back to begin at s.
float InSine(float s, float e, float t) {
  return -(e - s) * std::cos(t * (kPi * 0.5f)) + (e - s) + s;
}
float OutSine(float s, float e, float t) {
  return (e - s) * std::sin(t * (kPi * 0.5f)) + s;
}
float InOutSine(float s, float e, float t) {
  return -(e - s) * 0.5f * (std::cos(kPi * t) - 1.0f) + s;
}

// The exponential curves are pinned at both ends (2^-10 would otherwise miss them).
float InExpo(float s, float e, float t) {
  // Only the start needs pinning here: at t = 1 the power is 2^0 = 1, which already gives the full
  // change.
  if (t <= 0.0f) {
    return s;
  }
  return (e - s) * std::pow(2.0f, 10.0f * (t - 1.0f)) + s;
}
float OutExpo(float s, float e, float t) {
  if (t >= 1.0f) {
    return e;
  }
  return (e - s) * (-std::pow(2.0f, -10.0f * t) + 1.0f) + s;
}
float InOutExpo(float s, float e, float t) {
  if (t <= 0.0f) {
    return s;
  }
  if (t >= 1.0f) {
    return e;
  }
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f)) + s;
  }
  t -= 1.0f;
  return c * 0.5f * (-std::pow(2.0f, -10.0f * t) + 2.0f) + s;
}

// A quarter circle. Once t passes 1 the root's argument is negative and the result is NaN.
float InCirc(float s, float e, float t) {
  return -(e - s) * (std::sqrt(1.0f - t * t) - 1.0f) + s;
}
float OutCirc(float s, float e, float t) {
  t -= 1.0f;
  return (e - s) * std::sqrt(1.0f - t * t) + s;
}
float InOutCirc(float s, float e, float t) {
  float c = e - s;
  t *= 2.0f;
  if (t < 1.0f) {
    return -c * 0.5f * (std::sqrt(1.0f - t * t) - 1.0f) + s;
  }
  t -= 2.0f;
  return c * 0.5f * (std::sqrt(1.0f - t * t) + 1.0f) + s;
}

// A damped spring that overshoots the end and settles on it.
float Spring(float s, float e, float t) {
  // The clamp is needed because pow of a negative base with exponent 2.2 is NaN, which t above 1
  // would cause. At t = 1 the sine term vanishes and the factor is exactly 1.
  t = Mathf::Clamp01(t);
  t = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
      (1.0f + 1.2f * (1.0f - t));
  return s + (e - s) * t;
}

// Four arcs of one parabola. 7.5625 is 2.75 squared, so the first reaches the end at t = 1/2.75.
// Each later arc is centred on its own low point (0.75, 0.9375, 0.984375 of the change) and
// touches the end again where the next begins.
float OutBounce(float s, float e, float t) {
  float c = e - s;
  if (t < 1.0f / 2.75f) {
    return c * (7.5625f * t * t) + s;
  }
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f) + s;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f) + s;
  }
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f) + s;
}
// OutBounce played backwards and flipped; it runs from 0 to c, so s is added only once.
float InBounce(float s, float e, float t) {
  float c = e - s;
  return c - OutBounce(0.0f, c, 1.0f - t) + s;
}
float InOutBounce(float s, float e, float t) {
  float c = e - s;
  if (t < 0.5f) {
    return InBounce(0.0f, c, t * 2.0f) * 0.5f + s;
  }
  return OutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + s;
}

// Negative until t reaches about 0.63 (kBack / (kBack + 1)), so the value first moves away from
// the end: t = 0.5 gives about -0.088 of the change.
float InBack(float s, float e, float t) {
  return (e - s) * t * t * ((kBack + 1.0f) * t - kBack) + s;
}
float OutBack(float s, float e, float t) {
  t -= 1.0f;
  return (e - s) * (t * t * ((kBack + 1.0f) * t + kBack) + 1.0f) + s;
}
float InOutBack(float s, float e, float t) {
  float c = e - s;
  // Each half covers only half the change, so a larger constant (about 2.595) is used to keep a
  // comparable overshoot.
  float k = kBack * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) {
    return c * 0.5f * (t * t * ((k + 1.0f) * t - k)) + s;
  }
  t -= 2.0f;
  return c * 0.5f * (t * t * ((k + 1.0f) * t + k) + 2.0f) + s;
}

// Elastic curves: period 0.3 (0.45 for in-out), amplitude the full change.
float InElastic(float s, float e, float t) {
  if (t <= 0.0f) {
    return s;
  }
  if (t >= 1.0f) {
    return e;
  }
  // q, a quarter period, shifts the sine to -1 where the shifted t is 0, so the curve arrives at
  // the full change.
  float c = e - s, p = 0.3f, q = p / 4.0f;
  t -= 1.0f;
  return -(c * std::pow(2.0f, 10.0f * t) * std::sin((t - q) * (2.0f * kPi) / p)) + s;
}
float OutElastic(float s, float e, float t) {
  if (t <= 0.0f) {
    return s;
  }
  if (t >= 1.0f) {
    return e;
  }
  float c = e - s, p = 0.3f, q = p / 4.0f;
  return c * std::pow(2.0f, -10.0f * t) * std::sin((t - q) * (2.0f * kPi) / p) + c + s;
}
float InOutElastic(float s, float e, float t) {
  if (t <= 0.0f) {
    return s;
  }
  if (t >= 1.0f) {
    return e;
  }
  float c = e - s, p = 0.3f * 1.5f, q = p / 4.0f;
  // The period applies to the doubled t. At the middle the second branch gives -0.5c + c, half the
  // change, so the halves join.
  t *= 2.0f;
  if (t < 1.0f) {
    t -= 1.0f;
    return -0.5f * (c * std::pow(2.0f, 10.0f * t) * std::sin((t - q) * (2.0f * kPi) / p)) + s;
  }
  t -= 1.0f;
  return c * std::pow(2.0f, -10.0f * t) * std::sin((t - q) * (2.0f * kPi) / p) * 0.5f + c + s;
}

struct Entry {
  EasingFunction fn;
  const char* name;
};

// Rows are found by position, so their order must match EaseType; a missing row would leave a null
// function at the end of the table.
constexpr Entry kTable[EaseTypeCount] = {
    {InQuad, "EaseInQuad"},
    {OutQuad, "EaseOutQuad"},
    {InOutQuad, "EaseInOutQuad"},
    {InCubic, "EaseInCubic"},
    {OutCubic, "EaseOutCubic"},
    {InOutCubic, "EaseInOutCubic"},
    {InQuart, "EaseInQuart"},
    {OutQuart, "EaseOutQuart"},
    {InOutQuart, "EaseInOutQuart"},
    {InQuint, "EaseInQuint"},
    {OutQuint, "EaseOutQuint"},
    {InOutQuint, "EaseInOutQuint"},
    {InSine, "EaseInSine"},
    {OutSine, "EaseOutSine"},
    {InOutSine, "EaseInOutSine"},
    {InExpo, "EaseInExpo"},
    {OutExpo, "EaseOutExpo"},
    {InOutExpo, "EaseInOutExpo"},
    {InCirc, "EaseInCirc"},
    {OutCirc, "EaseOutCirc"},
    {InOutCirc, "EaseInOutCirc"},
    {Linear, "Linear"},
    {Spring, "Spring"},
    {InBounce, "EaseInBounce"},
    {OutBounce, "EaseOutBounce"},
    {InOutBounce, "EaseInOutBounce"},
    {InBack, "EaseInBack"},
    {OutBack, "EaseOutBack"},
    {InOutBack, "EaseInOutBack"},
    {InElastic, "EaseInElastic"},
    {OutElastic, "EaseOutElastic"},
    {InOutElastic, "EaseInOutElastic"},
};

// Also covers values cast from arbitrary integers, negative ones included.
bool InRange(EaseType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < EaseTypeCount;
}

}  // namespace

// An out-of-range type gives Linear rather than null, so Ease can call the result unchecked.
EasingFunction GetEasingFunction(EaseType type) {
  return InRange(type) ? kTable[static_cast<int>(type)].fn : &Linear;
}

float Ease(EaseType type, float start, float end, float t) {
  return GetEasingFunction(type)(start, end, t);
}

const char* EaseTypeName(EaseType type) {
  return InRange(type) ? kTable[static_cast<int>(type)].name : "Linear";
}

}  // namespace engine
