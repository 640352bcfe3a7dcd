#pragma once
// The frame clock: scaled and unscaled frame times, the fixed-step accumulator,
// game time and frame count.
//
// Per rendered frame the loop calls BeginFrame(realSeconds):
//   unscaledDeltaTime = realSeconds                       (UI, fades, realtime waits)
//   deltaTime         = min(realSeconds, maximumDeltaTime) * timeScale
//   accumulator      += deltaTime
//   steps             = whole fixedDeltaTime steps the accumulator holds, at most
//                       maxFixedStepsPerFrame (maximumDeltaTime worth of steps); whole
//                       steps beyond the cap are dropped so a stall never snowballs.
// So a time scale of 0 runs no fixed steps, 2 runs twice as many as 1, 0.5 half as many.
// During a fixed step deltaTime() reports fixedDeltaTime and time() the fixed time,
// so code reads "the step it is in" the same way in Update and FixedUpdate.
//
// Game code reads the running clock through the static `Time` facade below.
#include <cstdint>

namespace engine {

class FrameClock {
 public:
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

  FrameClock() = default;

  // The clock game code reads through Time (the one the running frame loop owns).
  static FrameClock* Current();
  static void SetCurrent(FrameClock* clock);

  // ---- driven by the frame loop ----
  // Starts a frame of `realSeconds` (measured, or the constant step of a headless run).
  // Returns the number of fixed steps to run this frame.
  int BeginFrame(double realSeconds);
  void BeginFixedStep();
  void EndFixedStep();

  // ---- read by everyone ----
  float deltaTime() const;
  float unscaledDeltaTime() const;
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  float fixedUnscaledDeltaTime() const;
  double time() const;  // game time at the start of this frame (fixed time inside a fixed step)
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  // Sum of the real frame times given to BeginFrame: wall time in a window, and a
  // reproducible value in constant-step headless runs.
  double realtimeSinceStartup() const { return realtime_; }
  // The real seconds this frame was begun with, unrounded (a recording keeps them).
  double frameSeconds() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  float maximumDeltaTime() const { return static_cast<float>(maximumDeltaTime_); }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  int fixedStepsThisFrame() const { return stepsThisFrame_; }
  int maxFixedStepsPerFrame() const;
  double accumulator() const { return accumulator_; }
  // Drops the part of a fixed step that earlier frames left over, so what starts now
  // (a level) meets its fixed steps on the same frames whatever ran before it.
  void RestartStepPhase() { accumulator_ = 0; }

  // Negative scales are clamped to 0.
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float seconds);
  void SetMaximumDeltaTime(float seconds);

 private:
  double fixedDeltaTime_ = DefaultFixedDeltaTime;
  double maximumDeltaTime_ = DefaultMaximumDeltaTime;
  float timeScale_ = 1.0f;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double realtime_ = 0;
  double accumulator_ = 0;
  int64_t frameCount_ = 0;
  int stepsThisFrame_ = 0;
  bool inFixedStep_ = false;
};

// Read-only view of the current clock, in the shape game code expects
// (Time::deltaTime(), Time::timeScale(), ...). Without a current clock it reads a
// resting default clock.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float fixedUnscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static double fixedTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
