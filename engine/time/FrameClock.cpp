/*
 * Turns measured frame times into scaled game time and a count of fixed steps. BeginFrame only
 * counts the steps; the caller then brackets each one with BeginFixedStep and EndFixedStep, and
 * BeginFixedStep is what takes the time out of the accumulator. The Time functions forward to
 * whichever clock is current.
 */
#include "engine/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

FrameClock* g_current = nullptr;

// Tolerance for "the accumulator holds a whole step": frame times such as 1/60 never
// sum exactly to multiples of 0.02 in binary floating point.
constexpr double StepEpsilon = 1e-9;

const FrameClock& Clock() {
  static const FrameClock resting;
  // With no current clock, readers see default values: zero delta, scale 1, a 0.02 fixed step.
  return g_current ? *g_current : resting;
}

}  // namespace

FrameClock* FrameClock::Current() {
  return g_current;
}
// The pointer is held without ownership, so a clock must be replaced or cleared here before it is
// destroyed.
void FrameClock::SetCurrent(FrameClock* clock) {
  g_current = clock;
}

int FrameClock::maxFixedStepsPerFrame() const {
  // The defaults give floor(0.333 / 0.02) = 16. At least 1, so a maximum shorter than one step
  // cannot stop fixed steps altogether.
  return std::max(1, static_cast<int>(std::floor(maximumDeltaTime_ / fixedDeltaTime_ + StepEpsilon)));
}

int FrameClock::BeginFrame(double realSeconds) {
  if (!(realSeconds >= 0)) {
    realSeconds = 0;  // also catches NaN
  }
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  realtime_ += realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = std::min(realSeconds, maximumDeltaTime_) * static_cast<double>(timeScale_);
  time_ += deltaTime_;

  accumulator_ += deltaTime_;
  int steps = 0;
  if (accumulator_ + StepEpsilon >= fixedDeltaTime_) {
    steps = static_cast<int>(std::floor((accumulator_ + StepEpsilon) / fixedDeltaTime_));
  }
  const int cap = maxFixedStepsPerFrame();
  // At scale 2 a one-second stall adds 0.667, which is 33 steps against a cap of 16: 17 steps
  // (0.34) go, and 0.327 stays for the 16 that run. time_ keeps the full delta, so fixedTime_
  // falls behind it.
  if (steps > cap) {
    // Drop the whole steps beyond the cap; keep the fraction.
    accumulator_ -= static_cast<double>(steps - cap) * fixedDeltaTime_;
    steps = cap;
  }
  stepsThisFrame_ = steps;
  return steps;
}

void FrameClock::BeginFixedStep() {
  inFixedStep_ = true;
  accumulator_ -= fixedDeltaTime_;
  // StepEpsilon can grant a step that is a hair short, which would leave a tiny negative
  // remainder.
  if (accumulator_ < 0) {
    accumulator_ = 0;
  }
  fixedTime_ += fixedDeltaTime_;
}

void FrameClock::EndFixedStep() {
  inFixedStep_ = false;
}

float FrameClock::deltaTime() const {
  return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : static_cast<float>(deltaTime_);
}

float FrameClock::unscaledDeltaTime() const {
  return inFixedStep_ ? fixedUnscaledDeltaTime() : static_cast<float>(unscaledDeltaTime_);
}

float FrameClock::fixedUnscaledDeltaTime() const {
  // A zero scale has no real-time equivalent and would divide by zero. At scale 0.5 a 0.02 step
  // spans 0.04 real seconds.
  if (timeScale_ <= 0) {
    return static_cast<float>(fixedDeltaTime_);
  }
  return static_cast<float>(fixedDeltaTime_ / static_cast<double>(timeScale_));
}

double FrameClock::time() const {
  return inFixedStep_ ? fixedTime_ : time_;
}

void FrameClock::SetTimeScale(float scale) {
  // NaN fails the comparison, so it stops time just as infinity does.
  timeScale_ = (scale > 0 && std::isfinite(scale)) ? scale : 0.0f;
}

void FrameClock::SetFixedDeltaTime(float seconds) {
  // Rejected values keep the old step, so the divisions by it always see a positive number.
  if (seconds > 0 && std::isfinite(seconds)) {
    fixedDeltaTime_ = seconds;
  }
}

void FrameClock::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) {
    maximumDeltaTime_ = seconds;
  }
}

float Time::deltaTime() {
  return Clock().deltaTime();
}
float Time::unscaledDeltaTime() {
  return Clock().unscaledDeltaTime();
}
float Time::fixedDeltaTime() {
  return Clock().fixedDeltaTime();
}
float Time::fixedUnscaledDeltaTime() {
  return Clock().fixedUnscaledDeltaTime();
}
double Time::time() {
  return Clock().time();
}
double Time::unscaledTime() {
  return Clock().unscaledTime();
}
double Time::fixedTime() {
  return Clock().fixedTime();
}
double Time::realtimeSinceStartup() {
  return Clock().realtimeSinceStartup();
}
float Time::timeScale() {
  return Clock().timeScale();
}
void Time::SetTimeScale(float scale) {
  // The resting clock is shared and const, so without a current clock the request is dropped.
  if (g_current) {
    g_current->SetTimeScale(scale);
  }
}
int64_t Time::frameCount() {
  return Clock().frameCount();
}
bool Time::inFixedTimeStep() {
  return Clock().inFixedTimeStep();
}

}  // namespace engine
