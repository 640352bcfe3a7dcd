/*
 * Checks curve evaluation, wrapping and key editing against values worked out by hand. The
 * evaluation tests build small curves whose expected result can be followed from the keys, and the
 * editing test runs one curve through a sequence in which each step depends on the one before.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurve, HermiteSegmentsScaleTangentsByTheKeyInterval) {
  // Hand-computed at the middle of a 2 s segment from 0 to 1 (s = 0.5: h00 = h01 = 0.5,
  // h10 = 0.125, h11 = -0.125; tangents are multiplied by dt = 2).
  struct Case {
    // Keys are written as time, value, in tangent, out tangent. The first case gives 0.5 + 0.125 *
    // 2 * 1 = 0.75, and the second 0.5 - 0.125 * 2 * 2 = 0.
    Keyframe a, b;
    float t, want;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 0, 1}, {2, 1, 0, 0}, 1.0f, 0.75f, "out slope 1"},
      {{0, 0, 0, 0}, {2, 1, 2, 0}, 1.0f, 0.0f, "in slope 2"},
      {{0, 0, 0, 0}, {2, 1, 0, 0}, 1.0f, 0.5f, "flat ends"},
      {{0, 0, 0, 0}, {2, 1, 0, 0}, 0.5f, 0.15625f, "flat ends at a quarter"},
      {{1, 2, 0, 3}, {3, 4, -1, 0}, 2.0f, 3.0f + 0.125f * 6.0f - 0.125f * -2.0f, "offset keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationCurve curve({c.a, c.b});
    EXPECT_NEAR(curve.Evaluate(c.t), c.want, 1e-6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(c.a.time), c.a.value);
    EXPECT_FLOAT_EQ(curve.Evaluate(c.b.time), c.b.value);
  }
}

TEST(AnimationCurve, FactoriesAndSegmentChoice) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) {
    EXPECT_NEAR(line.Evaluate(t), 5.0f * t, 1e-5f) << t;
  }
  EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
  for (float t : {-1.0f, 0.5f, 3.0f}) {
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(t), 3.0f);
  }
  // A curve without keys evaluates to 0, and one with a single key gives that key's value at any
  // time.
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-5), 7.0f);

  // Keys given out of order are sorted; each time falls in its own segment.
  AnimationCurve zigzag({{2, 0, -1, -1}, {0, 0, 1, 1}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(zigzag.Evaluate(1), 1.0f);
  // The middle of the first segment adds the out slope of 1 at time 0 to the mean of the values:
  // 0.125 + 0.5 = 0.625.
  EXPECT_NEAR(zigzag.Evaluate(0.5f), 0.125f * 1.0f + 0.5f, 1e-6f);
  EXPECT_NEAR(zigzag.Evaluate(1.5f), 0.5f - 0.125f * -1.0f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentsHoldTheValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent on either side of a segment makes it a step, so the earlier value holds
  // until the next key's exact time.
  AnimationCurve out({{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 9, inf, 0}});
  EXPECT_EQ(out.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(out.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(out.Evaluate(1.5f), 5.0f);  // infinite in slope on the next key
  EXPECT_EQ(out.Evaluate(2.0f), 9.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  struct Case {
    // The keys span 1 to 3, so Loop repeats every 2 and PingPong every 4. Time 5.5 lies 4.5 past
    // the first key, which PingPong folds to 0.5 and reads as 1.5.
    WrapMode pre, post;
    float t, want;
  };
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 3.0f},     {WrapMode::Clamp, WrapMode::Clamp, -5.0f, 1.0f},
      {WrapMode::Clamp, WrapMode::Loop, 3.5f, 1.5f},      {WrapMode::Clamp, WrapMode::Loop, 6.0f, 2.0f},
      {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 2.5f},  {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 1.5f},
      {WrapMode::Clamp, WrapMode::PingPong, 6.5f, 2.5f},  {WrapMode::Loop, WrapMode::Clamp, 0.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 1.5f},  {WrapMode::Loop, WrapMode::Clamp, -3.5f, 2.5f},
      {WrapMode::PingPong, WrapMode::Clamp, -1.5f, 2.5f},
  };
  for (const Case& c : cases) {
    // A straight line from (1, 1) to (3, 3), so each wrapped time reads back directly.
    AnimationCurve curve = AnimationCurve::Linear(1, 1, 3, 3);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.t), c.want, 1e-5f) << "t=" << c.t;
  }
}

TEST(AnimationCurve, EditingKeysKeepsThemSorted) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  EXPECT_EQ(curve.AddKey(3, 30), 1);
  EXPECT_EQ(curve.AddKey(2, 20), 1);
  EXPECT_EQ(curve.AddKey(2, 99), -1);  // a key at that time exists
  EXPECT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve[1].value, 20.0f);

  // The keys at 1, 2, 3 become 2, 3, 5, and the returned index is the moved key's new place.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 2);
  EXPECT_EQ(curve[2].time, 5.0f);
  EXPECT_EQ(curve[0].time, 2.0f);
  // Moving onto another key's time keeps the moved key's old time.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 7)), 0);
  EXPECT_EQ(curve[0].time, 2.0f);
  EXPECT_EQ(curve[0].value, 7.0f);
  EXPECT_EQ(curve.MoveKey(9, Keyframe(1, 1)), -1);

  // Removes the key at time 3, leaving 2 and 5.
  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_FALSE(curve.RemoveKey(5));
  EXPECT_FALSE(curve.RemoveKey(-1));
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve[1].time, 5.0f);
}
