/*
 * Tests the easing curves by calling Ease with a start value, an end value and a time t from 0 to
 * 1. One test walks the enum for properties the curves share, the next checks single points
 * against fixed values, and the last covers the shape of Spring and indices outside the enum. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Easing.h"

using engine::Ease;
using engine::EaseType;

TEST(Easing, EveryCurveRunsFromStartToEnd) {
  // Walking by number relies on the enum values running without gaps from 0 to EaseTypeCount - 1.
  for (int i = 0; i < engine::EaseTypeCount; ++i) {
    auto type = static_cast<EaseType>(i);
    SCOPED_TRACE(engine::EaseTypeName(type));
    EXPECT_NEAR(Ease(type, 2.0f, 7.0f, 0.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(Ease(type, 2.0f, 7.0f, 1.0f), 7.0f, 1e-4f);
    // A falling range catches a curve that works only when the end is above the start.
    EXPECT_NEAR(Ease(type, 5.0f, -3.0f, 1.0f), -3.0f, 1e-4f);
    // Compared without a tolerance: the looked-up function must return the very float that Ease
    // returns.
    EXPECT_EQ(engine::GetEasingFunction(type)(2.0f, 7.0f, 0.3f), Ease(type, 2.0f, 7.0f, 0.3f));
  }
}

TEST(Easing, KnownMidpointsAndIndexOrder) {
  // Sine in at 0.5 is 1 - cos(45 degrees) = 1 - sqrt(0.5); circular in is 1 - sqrt(1 - 0.25) = 1 -
  // sqrt(0.75).
  const float sqrtHalf = std::sqrt(0.5f), sqrt3Quarter = std::sqrt(0.75f);
  struct Case {
    // Spelled out as a number, so inserting or reordering enum values fails the test.
    int index;
    EaseType type;
    const char* name;
    float t, want;
  };
  // For example, cubic in-out at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375.
  const Case cases[] = {
      {0, EaseType::EaseInQuad, "EaseInQuad", 0.5f, 0.25f},
      {1, EaseType::EaseOutQuad, "EaseOutQuad", 0.5f, 0.75f},
      {2, EaseType::EaseInOutQuad, "EaseInOutQuad", 0.25f, 0.125f},
      {3, EaseType::EaseInCubic, "EaseInCubic", 0.5f, 0.125f},
      {4, EaseType::EaseOutCubic, "EaseOutCubic", 0.5f, 0.875f},
      {5, EaseType::EaseInOutCubic, "EaseInOutCubic", 0.75f, 0.9375f},
      {6, EaseType::EaseInQuart, "EaseInQuart", 0.5f, 0.0625f},
      {7, EaseType::EaseOutQuart, "EaseOutQuart", 0.5f, 0.9375f},
      {8, EaseType::EaseInOutQuart, "EaseInOutQuart", 0.5f, 0.5f},
      {9, EaseType::EaseInQuint, "EaseInQuint", 0.5f, 0.03125f},
      {10, EaseType::EaseOutQuint, "EaseOutQuint", 0.5f, 0.96875f},
      {11, EaseType::EaseInOutQuint, "EaseInOutQuint", 0.25f, 0.015625f},
      {12, EaseType::EaseInSine, "EaseInSine", 0.5f, 1.0f - sqrtHalf},
      {13, EaseType::EaseOutSine, "EaseOutSine", 0.5f, sqrtHalf},
      {14, EaseType::EaseInOutSine, "EaseInOutSine", 0.5f, 0.5f},
      {15, EaseType::EaseInExpo, "EaseInExpo", 0.5f, 0.03125f},
      {16, EaseType::EaseOutExpo, "EaseOutExpo", 0.5f, 0.96875f},
      {17, EaseType::EaseInOutExpo, "EaseInOutExpo", 0.5f, 0.5f},
      {18, EaseType::EaseInCirc, "EaseInCirc", 0.5f, 1.0f - sqrt3Quarter},
      {19, EaseType::EaseOutCirc, "EaseOutCirc", 0.5f, sqrt3Quarter},
      {20, EaseType::EaseInOutCirc, "EaseInOutCirc", 0.5f, 0.5f},
      {21, EaseType::Linear, "Linear", 0.3f, 0.3f},
      {22, EaseType::Spring, "Spring", 0.0f, 0.0f},
      {23, EaseType::EaseInBounce, "EaseInBounce", 0.5f, 0.234375f},
      {24, EaseType::EaseOutBounce, "EaseOutBounce", 0.5f, 0.765625f},
      {25, EaseType::EaseInOutBounce, "EaseInOutBounce", 0.5f, 0.5f},
      {26, EaseType::EaseInBack, "EaseInBack", 0.5f, -0.0876975f},
      {27, EaseType::EaseOutBack, "EaseOutBack", 0.5f, 1.0876975f},
      {28, EaseType::EaseInOutBack, "EaseInOutBack", 0.5f, 0.5f},
      {29, EaseType::EaseInElastic, "EaseInElastic", 0.5f, -0.015625f},
      {30, EaseType::EaseOutElastic, "EaseOutElastic", 0.5f, 1.015625f},
      {31, EaseType::EaseInOutElastic, "EaseInOutElastic", 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.type), c.index);
    EXPECT_STREQ(engine::EaseTypeName(c.type), c.name);
    EXPECT_NEAR(Ease(c.type, 0.0f, 1.0f, c.t), c.want, 1e-5f);
    EXPECT_NEAR(Ease(c.type, 10.0f, 20.0f, c.t), 10.0f + 10.0f * c.want, 1e-4f);  // scales with the range
  }
}

TEST(Easing, SpringOvershootsThenSettlesAndUnknownIndexIsLinear) {
  float peak = 0;
  for (int i = 0; i <= 100; ++i) {
    // The table above pins Spring only at t = 0, so its overshoot is looked for here in 101
    // samples.
    peak = std::max(peak, Ease(EaseType::Spring, 0, 1, i / 100.0f));
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(Ease(static_cast<EaseType>(99), 0, 4, 0.25f), 1.0f);
  EXPECT_FLOAT_EQ(Ease(static_cast<EaseType>(-1), 0, 4, 0.75f), 3.0f);
}
