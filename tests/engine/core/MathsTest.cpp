/*
 * Pins the numeric behaviour of the scalar, vector and quaternion helpers, with most weight on
 * edge cases: reversed bounds, ties, out-of-range conversions, zero vectors and angles that wrap.
 * Rotations are mostly checked by turning a known vector and comparing the result, since a
 * quaternion and its negation describe the same rotation. ExpectVec does these comparisons with a
 * tolerance for each component.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/Maths.h"

using namespace engine;

namespace {

// A failure is reported at the lines in here, not at the caller, so table-driven callers add a
// SCOPED_TRACE to identify the row.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace

TEST(Mathf, ClampLetsMinWinWhenMinExceedsMax) {
  struct Case {
    float v, lo, hi, want;
  };
  // With reversed bounds the result must be the lower bound argument even for 50 in 10..0.
  // Applying the upper bound first gives 0, and the lower bound then lifts it to 10; the opposite
  // order would end at 0.
  for (Case c : {Case{5, 0, 10, 5}, Case{-1, 0, 10, 0}, Case{11, 0, 10, 10}, Case{5, 10, 0, 10},
                 Case{-5, 10, 0, 10}, Case{50, 10, 0, 10}}) {
    EXPECT_EQ(Mathf::Clamp(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
  }
  EXPECT_EQ(Mathf::Clamp(7, 9, 3), 9);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(Mathf, RoundsHalfToEven) {
  struct Case {
    float v;
    int want;
  };
  // Near 4194304 a float can still hold a half exactly, so ties occur there too: 4194304.5 goes
  // down and 4194305.5 goes up, each to the even neighbour. The values just beside 2.5 show that
  // only exact ties use the even rule.
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2},
                 Case{-2.5f, -2}, Case{2.4999f, 2}, Case{2.5001f, 3}, Case{-2.6f, -3},
                 Case{4194304.5f, 4194304}, Case{4194305.5f, 4194306}, Case{7.0f, 7}}) {
    EXPECT_EQ(Mathf::RoundToInt(c.v), c.want) << c.v;
    EXPECT_EQ(Mathf::Round(c.v), static_cast<float>(c.want)) << c.v;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
  // Results beyond int are held at its limits and NaN becomes 0. A bare cast from float would be
  // undefined behaviour for these inputs.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, InterpolationAndWrapping) {
  EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, -0.5f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
  // Equal ends would mean dividing by zero, so the defined answer is 0.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);

  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps negatives upwards: -1 with length 3 gives 2, where fmod would give -1. PingPong
  // has a period of twice the length, so 4 is one step into the way back and gives 2.
  for (Case c : {Case{1, 3, 1, 1}, Case{4, 3, 1, 2}, Case{7, 3, 1, 1}, Case{-1, 3, 2, 1}, Case{6, 3, 0, 0},
                 Case{3, 3, 0, 3}, Case{4.5f, 3, 1.5f, 1.5f}}) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t;
  }

  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // The curve is t * t * (3 - 2t): for 0.25 that is 0.0625 * 2.5 = 0.15625, times 10. The third
  // argument is a fraction clamped to 0..1, not a value between the ends, so 3 below gives the
  // upper end.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 3.0f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, -1.0f), 2.0f);

  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);

  // The difference takes the short way round: 10 - 350 = -340, plus 360 is 20. A half turn comes
  // out as +180, not -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
  // Half of the 20 degree difference is added to 350, and the sum is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);

  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad, Mathf::PI / 2);
}

TEST(Mathf, PerlinNoiseIsDeterministicSmoothAndInRange) {
  // The starting values are reversed so that samples can replace them. The x range begins at -20,
  // so negative coordinates are covered.
  float lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    float x = i * 0.173f - 20.0f, y = i * 0.311f + 3.7f;
    float n = Mathf::PerlinNoise(x, y);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
    EXPECT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  EXPECT_LT(lo, 0.3f);  // it actually varies
  EXPECT_GT(hi, 0.7f);
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // zero on the lattice
  // The tolerance is needed because 256.3f has fewer bits left for its fraction than 0.3f, so the
  // two sample points differ slightly.
  EXPECT_NEAR(Mathf::PerlinNoise(0.3f, 0.4f), Mathf::PerlinNoise(256.3f, 0.4f), 1e-4f);  // period 256
}

TEST(Vec3, Helpers) {
  ExpectVec(Vec3::Normalized(Vec3::Zero), Vec3::Zero);
  ExpectVec(Vec3::Normalized({3, 0, 4}), {0.6f, 0, 0.8f});
  EXPECT_FLOAT_EQ(Vec3::Magnitude({3, 0, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
  EXPECT_FLOAT_EQ(Vec3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
  ExpectVec(Vec3::Cross(Vec3::Right, Vec3::Up), Vec3::Forward);
  // The normal need not have unit length: dividing by its squared length removes the 5. A zero
  // normal defines no plane, and the vector comes back unchanged.
  ExpectVec(Vec3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
  ExpectVec(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::Zero), {1, 2, 3});
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward, Vec3::Right), 90.0f);
  EXPECT_NEAR(Vec3::Angle({1, 1, 0}, {1, 0, 0}), 45.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward, Vec3::Back), 180.0f);
  EXPECT_EQ(Vec3::Angle(Vec3::Zero, Vec3::Up), 0.0f);
  // The sign comes from comparing the cross product with the axis: Forward x Right points along
  // Up, so this turn is positive, and the turn to Left is negative.
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90.0f);
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward, Vec3::Left, Vec3::Up), -90.0f);
  ExpectVec(Vec3::MoveTowards(Vec3::Zero, {10, 0, 0}, 4), {4, 0, 0});
  ExpectVec(Vec3::MoveTowards(Vec3::Zero, {1, 0, 0}, 4), {1, 0, 0});
}

// The engine is left-handed, Y up, +Z forward: these pin the turn directions.
TEST(Quat, RotationsFollowTheLeftHandedYUpConvention) {
  struct Case {
    Quaternion q;
    Vector3 v, want;
    const char* what;
  };
  // Several rows have no unique answer from a cross product alone: opposite vectors, forward
  // parallel to up, and zero vectors. They pin a usable rotation where plain normalising would
  // divide by zero.
  const Case cases[] = {
      {Quat::AngleAxis(90, Vec3::Up), Vec3::Forward, Vec3::Right, "yaw right"},
      {Quat::AngleAxis(90, Vec3::Right), Vec3::Forward, Vec3::Down, "pitch down"},
      {Quat::AngleAxis(90, Vec3::Forward), Vec3::Right, Vec3::Up, "roll"},
      {Quat::Euler(0, 90, 0), Vec3::Forward, Vec3::Right, "euler y"},
      // Z, then X, then Y: X first sends Forward down, then Y leaves it there.
      {Quat::Euler(90, 90, 0), Vec3::Forward, Vec3::Down, "euler x then y"},
      {Quat::Euler(0, 90, 90), Vec3::Right, Vec3::Up, "euler z then y"},
      {Quat::LookRotation(Vec3::Right, Vec3::Up), Vec3::Forward, Vec3::Right, "look right: forward"},
      {Quat::LookRotation(Vec3::Right, Vec3::Up), Vec3::Up, Vec3::Up, "look right: up"},
      {Quat::LookRotation(Vec3::Back, Vec3::Up), Vec3::Right, Vec3::Left, "look back: right"},
      {Quat::LookRotation({0, 0, 5}, {0, 1, 1}), Vec3::Up, Vec3::Up, "up projected onto the plane"},
      {Quat::LookRotation(Vec3::Up, Vec3::Up), Vec3::Forward, Vec3::Up, "forward parallel to up"},
      {Quat::LookRotation(Vec3::Zero, Vec3::Up), Vec3::Forward, Vec3::Forward, "zero forward"},
      {Quat::FromToRotation(Vec3::Forward, Vec3::Back), Vec3::Forward, Vec3::Back, "opposite"},
      {Quat::FromToRotation({1, 2, 3}, {-2, 0.5f, 1}), Vec3::Normalized({1, 2, 3}),
       Vec3::Normalized({-2, 0.5f, 1}), "from-to"},
      {Quat::Inverse(Quat::AngleAxis(90, Vec3::Up)), Vec3::Right, Vec3::Forward, "inverse"},
      {Quat::AngleAxis(30, Vec3::Zero), Vec3::Right, Vec3::Right, "zero axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectVec(Quat::Rotate(c.q, c.v), c.want);
  }
  // LookRotation's up lies in the plane of forward and the given up.
  Quaternion look = Quat::LookRotation({1, 0, 1}, {0, 1, 0.3f});
  ExpectVec(Quat::Rotate(look, Vec3::Forward), Vec3::Normalized({1, 0, 1}));
  // The given up is not perpendicular to forward, so it cannot be used as it stands; the zero dot
  // product shows it was straightened.
  EXPECT_NEAR(Vec3::Dot(Quat::Rotate(look, Vec3::Up), Vec3::Normalized({1, 0, 1})), 0.0f, 1e-5f);
}

TEST(Quat, InterpolationTakesTheShortArc) {
  Quaternion a = Quat::Identity, b = Quat::AngleAxis(90, Vec3::Up);
  ExpectVec(Quat::Rotate(Quat::Slerp(a, b, 0.5f), Vec3::Forward),
            Quat::Rotate(Quat::AngleAxis(45, Vec3::Up), Vec3::Forward));
  // -b is the same rotation as b but has a negative dot product with a. Unless one sign is
  // flipped, the interpolation would take the long way round.
  ExpectVec(Quat::Rotate(Quat::Slerp(a, -b, 0.5f), Vec3::Forward),
            Quat::Rotate(Quat::AngleAxis(45, Vec3::Up), Vec3::Forward));
  ExpectVec(Quat::Rotate(Quat::Slerp(a, b, 2.0f), Vec3::Forward), Vec3::Right);  // t clamped
  Quaternion l = Quat::Lerp(a, b, 0.5f);
  // A componentwise blend of two unit quaternions is shorter than 1, so Lerp has to normalise its
  // result.
  EXPECT_NEAR(Quat::Dot(l, l), 1.0f, 1e-6f);
  ExpectVec(Quat::Rotate(l, Vec3::Forward), Quat::Rotate(Quat::AngleAxis(45, Vec3::Up), Vec3::Forward));
  EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 30), a), 30.0f, 1e-3f);
}

TEST(Quat, EulerAnglesRoundTrip) {
  // At a pitch of 90 the y and z turns share an axis, so many angle triples describe one rotation.
  // The loop therefore compares rotations, not angles.
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 100, 5}, Vector3{0, 270, 0}, Vector3{80, 0, 200},
                    Vector3{90, 45, 0}}) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    Quaternion q = Quat::Euler(e);
    Quaternion back = Quat::Euler(Quat::EulerAngles(q));
    // The absolute value accepts the negated quaternion, which stands for the same rotation.
    EXPECT_NEAR(std::fabs(Quat::Dot(q, back)), 1.0f, 1e-4f);
  }
  Vector3 e = Quat::EulerAngles(Quat::Euler(10, 20, 30));
  ExpectVec(e, {10, 20, 30}, 1e-3f);
}
