/*
 * Computes the engine's scalar, vector and quaternion maths as free functions that keep no state
 * between calls. The scalar helpers carry the shared rules: Clamp01 bounds blend factors and
 * Repeat wraps angles. The vector layer turns near-zero lengths into an exact Zero, which the
 * quaternion builders compare against to fall back on Identity. Quaternion results are mostly
 * passed through Normalize, so rounding does not build up over repeated blends.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace Mathf {

// A NaN value gives min, because both comparisons with it are false; Clamp01 therefore turns NaN
// into 0.
float Clamp(float value, float min, float max) {
  return std::max(min, std::min(value, max));
}
int Clamp(int value, int min, int max) {
  return std::max(min, std::min(value, max));
}
float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

// Also works when a > b: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. The equality test avoids
// dividing by zero.
float InverseLerp(float a, float b, float value) {
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

// floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330. A tiny
// negative t can round to length itself, so callers must accept that end value.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a wrap of twice the length: with length 3, t = 4 stays 4 after Repeat and gives 3 - |4 -
// 3| = 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// The early return lands exactly on target, with no rounding residue. A negative maxDelta moves
// away from it.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  return current + Sign(target - current) * maxDelta;
}

// The comparison is strict, so two zeros count as equal only thanks to the Epsilon term.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. An exact half turn stays +180
// in both directions.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  return delta;
}

float Round(float value) {
  if (!std::isfinite(value)) {
    return value;
  }
  // x - floor(x) is exact in floating point, so the tie test is exact too.
  float lower = std::floor(value);
  float diff = value - lower;
  if (diff > 0.5f) {
    return lower + 1.0f;
  }
  if (diff < 0.5f) {
    return lower;
  }
  // Ties go to the even neighbour: 2.5 has lower 2 and stays there, while -2.5 has lower -3, where
  // fmod gives -1, so it moves up to -2.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

namespace {
// A whole float to int without undefined behaviour: out-of-range values saturate, NaN gives 0.
int ToInt(float whole) {
  if (std::isnan(whole)) {
    return 0;
  }
  // The bound is 2^31, which a float holds exactly, unlike INT_MAX. The lower bound uses a strict
  // test because -2^31 itself fits in an int.
  if (whole >= 2147483648.0f) {
    return INT_MAX;
  }
  if (whole < -2147483648.0f) {
    return INT_MIN;
  }
  return static_cast<int>(whole);
}
}  // namespace

int RoundToInt(float value) {
  return ToInt(Round(value));
}
float Floor(float value) {
  return std::floor(value);
}
float Ceil(float value) {
  return std::ceil(value);
}
int FloorToInt(float value) {
  return ToInt(std::floor(value));
}
int CeilToInt(float value) {
  return ToInt(std::ceil(value));
}
float Sign(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}
float Abs(float value) {
  return std::fabs(value);
}
float Min(float a, float b) {
  return a < b ? a : b;
}
float Max(float a, float b) {
  return a > b ? a : b;
}
float Sqrt(float value) {
  return std::sqrt(value);
}
float Pow(float value, float power) {
  return std::pow(value, power);
}
float Sin(float radians) {
  return std::sin(radians);
}
float Cos(float radians) {
  return std::cos(radians);
}
float Atan2(float y, float x) {
  return std::atan2(y, x);
}

namespace {

// Ken Perlin's reference permutation, repeated so lookups never wrap.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps the index inside the table: Perm(xi) + yi + 1 can reach 255 + 255 + 1 = 511.
int Perm(int i) {
  return kPermutation[i & 255];
}

// The slope and curvature are zero at t = 0 and t = 1, so neighbouring noise cells join without
// visible creases. Fade(0.5) is 0.5.
float Fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// One of eight gradient directions (axes and diagonals) dotted with (x, y).
float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

// Hashes the four corners of the cell holding the point, dots their gradients with the offsets
// from those corners, and blends the results. On a lattice point the offset and both weights are
// zero, so n is 0 and the result 0.5.
float PerlinNoise(float x, float y) {
  float fx = std::floor(x), fy = std::floor(y);
  // Cell coordinates modulo 256, computed in double so large inputs stay exact enough.
  int xi = static_cast<int>(static_cast<long long>(fx) & 255);
  // Masking a negative cell also lands in 0..255 (-1 gives 255), so the pattern runs on across
  // zero.
  int yi = static_cast<int>(static_cast<long long>(fy) & 255);
  float xf = x - fx, yf = y - fy;
  float u = Fade(xf), v = Fade(yf);
  // The first letter is the x side and the second the y side: ab is the corner at x + 0, y + 1.
  // The pairs below blend along x first, then y.
  int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
  int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1.0f, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1.0f), Grad(bb, xf - 1.0f, yf - 1.0f), u);
  float n = LerpUnclamped(x1, x2, v);  // in -1..1 with these gradients
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace Mathf

namespace Vec3 {

float Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// In this order Cross(Up, Forward) is Right and Cross(Right, Up) is Forward; LookRotation relies
// on it, and swapping the arguments flips the sign.
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float SqrMagnitude(const Vector3& v) {
  return Dot(v, v);
}
float Magnitude(const Vector3& v) {
  return std::sqrt(SqrMagnitude(v));
}
float Distance(const Vector3& a, const Vector3& b) {
  return Magnitude(a - b);
}

// Lengths up to 1e-5 give the exact Zero constant, so callers can detect a missing direction with
// ==.
Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  if (m > 1e-5f) {
    return v / m;
  }
  return Zero;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
// 0) gives 2 * 6 / 4 = 3 along x.
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = SqrMagnitude(onNormal);
  if (sqr < 1e-15f) {
    return Zero;
  }
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) {
    return 0.0f;
  }
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float d = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

// Forward to Right about Up is +90, since their cross product is Up. Parallel or opposite vectors
// have a zero cross product and keep the positive sign.
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
  float angle = Angle(a, b);
  return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float dist = Magnitude(d);
  // The zero test matters for a negative maxDistance, where it prevents 0 / 0 below.
  if (dist <= maxDistance || dist == 0.0f) {
    return target;
  }
  return current + d / dist * maxDistance;
}

}  // namespace Vec3

namespace Vec2 {

float Dot(const Vector2& a, const Vector2& b) {
  return a.x * b.x + a.y * b.y;
}
float SqrMagnitude(const Vector2& v) {
  return Dot(v, v);
}
float Magnitude(const Vector2& v) {
  return std::sqrt(SqrMagnitude(v));
}
float Distance(const Vector2& a, const Vector2& b) {
  return Magnitude(a - b);
}
Vector2 Normalized(const Vector2& v) {
  float m = Magnitude(v);
  if (m > 1e-5f) {
    return v / m;
  }
  return Zero;
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}
// Follows the same rules as the Vec3 form, including the exact landing on target.
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
  Vector2 d = target - current;
  float dist = Magnitude(d);
  if (dist <= maxDistance || dist == 0.0f) {
    return target;
  }
  return current + d / dist * maxDistance;
}

}  // namespace Vec2

namespace Vec4 {
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}
}  // namespace Vec4

namespace Quat {

// A quaternion stores the cosine and sine of half the angle, hence the 0.5.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Vec3::Normalized(axis);
  if (n == Vec3::Zero) {
    return Identity;
  }
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return Quaternion(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quaternion Euler(float x, float y, float z) {
  // The rightmost factor acts first, so z is applied, then x, then y. EulerAngles depends on this
  // order.
  return AngleAxis(y, Vec3::Up) * AngleAxis(x, Vec3::Right) * AngleAxis(z, Vec3::Forward);
}
Quaternion Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& qIn) {
  // Inverse of Euler(): R = Ry * Rx * Rz, so m21 = -sin(x) (row 1 col 2 of the matrix).
  Quaternion q = Normalize(qIn);
  float x = q.x, y = q.y, z = q.z, w = q.w;
  float sinX = Mathf::Clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex, ey, ez;
  // With x at ±90 degrees, y and z turn about the same line and only their combination is known.
  // Euler(90, 30, 10) reads back as (90, 20, 0), the same rotation.
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: put all the turn about the vertical into y.
    ex = std::copysign(Mathf::PI * 0.5f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y) * -1.0f, 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  // Moves negative angles into range, -30 becoming 330, and turns the 360 that Repeat may return
  // into 0.
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    d = Mathf::Repeat(d, 360.0f);
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 z = Vec3::Normalized(forward);
  if (z == Vec3::Zero) {
    return Identity;
  }
  Vector3 x = Vec3::Cross(up, z);
  // With up parallel to forward, or zero, there is no usable right axis to build from.
  if (Vec3::SqrMagnitude(x) < 1e-12f) {
    return FromToRotation(Vec3::Forward, z);
  }
  x = Vec3::Normalized(x);
  // z and x are perpendicular unit vectors here, so y needs no normalising.
  Vector3 y = Vec3::Cross(z, x);
  // Columns are the rotated right, up and forward axes.
  glm::mat3 m(x, y, z);
  return Normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& fromIn, const Vector3& toIn) {
  Vector3 from = Vec3::Normalized(fromIn), to = Vec3::Normalized(toIn);
  if (from == Vec3::Zero || to == Vec3::Zero) {
    return Identity;
  }
  float d = Vec3::Dot(from, to);
  if (d >= 1.0f - 1e-6f) {
    return Identity;
  }
  // Opposite directions have no usable cross product, and s would approach zero as a divisor. Any
  // perpendicular axis serves; Right is tried first, and Up when from lies along X.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vec3::Cross(Vec3::Right, from);
    if (Vec3::SqrMagnitude(axis) < 1e-6f) {
      axis = Vec3::Cross(Vec3::Up, from);
    }
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vec3::Cross(from, to);
  // s is twice the cosine of the half angle, which avoids trigonometric calls. Forward to Right
  // has d = 0 and s = 1.414, giving w = 0.707 and y = 0.707: 90 degrees about Up.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return Normalize(Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

Quaternion Inverse(const Quaternion& q) {
  return glm::inverse(q);
}

Quaternion Normalize(const Quaternion& q) {
  float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (len < 1e-12f) {
    return Identity;
  }
  return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

float Dot(const Quaternion& a, const Quaternion& b) {
  return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// q and -q are the same rotation, hence the absolute value. Angles below about 0.16 degrees return
// exactly 0, which RotateTowards tests for.
float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) {
  return q * v;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  float cosTheta = Dot(a, b);
  // Negating b keeps its rotation but selects the shorter arc.
  if (cosTheta < 0.0f) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // sinTheta would be close to zero as a divisor here, and over so small an arc the plain blend is
  // nearly identical.
  if (cosTheta > 1.0f - 1e-6f) {
    return Lerp(a, b, t);
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta, wb = std::sin(t * theta) / sinTheta;
  return Normalize(
      Quaternion(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = Dot(a, bIn) < 0.0f ? -bIn : bIn;
  float s = 1.0f - t;
  return Normalize(Quaternion(a.w * s + b.w * t, a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) {
    return to;
  }
  // The fraction of the arc to cover: 30 of 90 degrees gives t = 1/3. A negative maxDegrees is
  // clamped to 0 in Slerp and makes no turn.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Quat
}  // namespace engine
