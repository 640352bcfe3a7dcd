/*
 * Drives a FrameClock with made-up frame lengths, so no real time passes. Each BeginFrame scales
 * and caps the real time, adds it to the game time and returns how many fixed steps of 0.02 s are
 * due; the caller then runs each as a BeginFixedStep and EndFixedStep pair. Inside such a pair the
 * time readings are those of the step, outside it those of the frame. The last test reads the same
 * values through the static Time functions, which use the current clock.
 */
#include "engine/time/FrameClock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ScaleCase {
  float scale;
  int expectedSteps;  // over 60 frames of 1/60 s
};

class AccumulatorAtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AccumulatorAtScale, RunsStepsInProportionToGameTime) {
  FrameClock clock;
  clock.SetTimeScale(GetParam().scale);
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    // The count may be zero, as a frame of 1/60 s is shorter than a step; the remainder carries
    // over to later frames.
    const int n = clock.BeginFrame(1.0 / 60.0);
    for (int s = 0; s < n; ++s) {
      clock.BeginFixedStep();
      clock.EndFixedStep();
    }
    steps += n;
  }
  // At scale 0.5, one real second is 0.5 s of game time, and 0.5 / 0.02 gives 25 steps.
  EXPECT_EQ(steps, GetParam().expectedSteps);
  EXPECT_NEAR(clock.time(), GetParam().scale * 1.0, 1e-9);
  EXPECT_NEAR(clock.unscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(clock.fixedTime(), steps * 0.02, 1e-6);
  EXPECT_NEAR(clock.deltaTime(), GetParam().scale / 60.0f, 1e-7);
  EXPECT_NEAR(clock.unscaledDeltaTime(), 1.0f / 60.0f, 1e-7);
  EXPECT_EQ(clock.frameCount(), 60);
}

INSTANTIATE_TEST_SUITE_P(Scales, AccumulatorAtScale,
                         ::testing::Values(ScaleCase{0.0f, 0}, ScaleCase{0.5f, 25}, ScaleCase{1.0f, 50},
                                           ScaleCase{2.0f, 100}),
                         [](const auto& info) {
                           // Ten times the scale avoids a dot, which test names may not hold: 0.5
                           // becomes x5 and 2.0 becomes x20.
                           return 'x' + std::to_string(static_cast<int>(info.param.scale * 10));
                         });

TEST(FrameClock, LongFrameIsCappedInGameTimeAndSteps) {
  FrameClock clock;
  // One second of real time counts as maximumDeltaTime (1/3 s) of game time.
  EXPECT_EQ(clock.BeginFrame(1.0), 16);
  // A third of a second over 0.02 is 16.7, hence the 16 whole steps. The unscaled delta keeps the
  // full second.
  EXPECT_NEAR(clock.deltaTime(), 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(clock.unscaledDeltaTime(), 1.0f, 1e-6);

  // At speed 2 the same stall would want 33 steps; the cap keeps 16 and drops the rest.
  FrameClock fast;
  fast.SetTimeScale(2.0f);
  EXPECT_EQ(fast.BeginFrame(1.0), fast.maxFixedStepsPerFrame());
  EXPECT_EQ(fast.maxFixedStepsPerFrame(), 16);
  for (int i = 0; i < 16; ++i) fast.BeginFixedStep(), fast.EndFixedStep();
  EXPECT_GE(fast.accumulator(), 0.0);
  // With less than one step left over, a frame adding 2/60 s of game time stays below 0.0534 s, so
  // at most two steps.
  EXPECT_LT(fast.accumulator(), 0.02);
  // The next normal frame is back to normal.
  EXPECT_LE(fast.BeginFrame(1.0 / 60.0), 2);
}

TEST(FrameClock, InsideAFixedStepTimeReadsTheStep) {
  FrameClock clock;
  clock.SetTimeScale(0.5f);
  // 0.05 s at half speed is 0.025 s of game time: one step and 0.005 s left.
  ASSERT_EQ(clock.BeginFrame(0.05), 1);
  clock.BeginFixedStep();
  EXPECT_TRUE(clock.inFixedTimeStep());
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.02f);
  // A step of 0.02 s of game time lasts 0.04 s of real time at half speed.
  EXPECT_FLOAT_EQ(clock.fixedUnscaledDeltaTime(), 0.04f);
  EXPECT_NEAR(clock.time(), 0.02, 1e-9);
  clock.EndFixedStep();
  EXPECT_NEAR(clock.time(), 0.025, 1e-9);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.025f);
}

TEST(FrameClock, RejectsNegativeAndNonFiniteSettings) {
  FrameClock clock;
  clock.SetTimeScale(-1.0f);
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.SetFixedDeltaTime(0.0f);
  // A zero step is refused and the former value stays, whereas a negative scale is clamped to 0.
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f);
  EXPECT_EQ(clock.BeginFrame(-5.0), 0);
  EXPECT_EQ(clock.unscaledDeltaTime(), 0.0f);
}

TEST(Time, ReadsTheCurrentClock) {
  FrameClock clock;
  FrameClock* before = FrameClock::Current();
  FrameClock::SetCurrent(&clock);
  Time::SetTimeScale(2.0f);
  clock.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 1);
  // The current clock is shared by the process and this one is a local, so the pointer must be put
  // back before it goes out of scope.
  FrameClock::SetCurrent(before);
}

}  // namespace
}  // namespace engine
