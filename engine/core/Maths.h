#pragma once
// Vector, quaternion and scalar helpers on glm, with one fixed definition of each
// rounding and clamping rule so every run computes the same floats.
//
// Coordinate convention (the whole engine): left-handed, Y up. Forward is +Z, up is
// +Y, right is +X. A positive rotation about an axis turns clockwise when looking
// along the axis (from its origin towards its tip): AngleAxis(90, Up) turns Forward
// into Right, AngleAxis(90, Right) turns Forward into Down. Angles in the public
// helpers are in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = __builtin_huge_valf();
// Smallest positive float (denormal), the tolerance floor of Approximately.
inline constexpr float Epsilon = 1.401298464e-45f;

// max(min, min(value, max)): when min > max the result is min.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Lerp for angles in degrees, taking the short way round.
float LerpAngle(float a, float b, float t);
// t wrapped into 0..length (length > 0).
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Hermite ease between from and to: t clamped, then -2t^3 + 3t^2.
float SmoothStep(float from, float to, float t);
// current moved towards target by at most maxDelta (never overshoots).
float MoveTowards(float current, float target, float maxDelta);
// Equal within a relative 1e-6 (or a tiny absolute floor near zero).
bool Approximately(float a, float b);
// Shortest signed difference target - current in degrees, in -180..180.
float DeltaAngle(float current, float target);
// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). The ...ToInt forms
// saturate outside the int range and give 0 for NaN.
float Round(float value);
int RoundToInt(float value);
float Floor(float value);
float Ceil(float value);
int FloorToInt(float value);
int CeilToInt(float value);
// 1 for value >= 0 (including 0), -1 otherwise.
float Sign(float value);
float Abs(float value);
float Min(float a, float b);
float Max(float a, float b);
float Sqrt(float value);
float Pow(float value, float power);
float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
// Classic 2D gradient noise on a 256-cell permutation, mapped to 0..1 (0.5 on the
// integer lattice). Deterministic: the same x, y give the same value on every run.
float PerlinNoise(float x, float y);

}  // namespace Mathf

// Vector helpers (Vector3 unless noted).
namespace Vec3 {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};

float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// Unit vector along v; a (near) zero vector stays zero.
Vector3 Normalized(const Vector3& v);
// Component of v along onNormal (zero when onNormal is zero).
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// v with its component along planeNormal removed.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Unsigned angle between a and b in degrees (0..180); 0 when either is zero.
float Angle(const Vector3& a, const Vector3& b);
// Angle from a to b in degrees, signed by the side of axis it turns about.
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
}  // namespace Vec3

namespace Vec2 {
inline constexpr Vector2 Zero{0.0f, 0.0f};
inline constexpr Vector2 One{1.0f, 1.0f};
inline constexpr Vector2 Up{0.0f, 1.0f};
inline constexpr Vector2 Right{1.0f, 0.0f};

float Dot(const Vector2& a, const Vector2& b);
float Magnitude(const Vector2& v);
float SqrMagnitude(const Vector2& v);
float Distance(const Vector2& a, const Vector2& b);
Vector2 Normalized(const Vector2& v);                       // zero stays zero
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
}  // namespace Vec2

namespace Vec4 {
Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped; also for Color
}  // namespace Vec4

// Quaternion helpers. Composition is q1 * q2 = "rotate by q2, then by q1".
namespace Quat {
inline constexpr Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z

// Rotation of `degrees` about `axis` (normalised here; a zero axis gives Identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation by z degrees about Z, then x about X, then y about Y (world axes).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees (each in 0..360) that Euler() turns back into q.
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose Forward (+Z) points along `forward` and whose Up lies in the plane
// of `forward` and `up`. A zero forward gives Identity; forward parallel to up keeps
// the shortest turn from Forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
// Shortest rotation turning direction `from` onto direction `to` (180 degrees about
// a perpendicular axis when they are opposite).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two rotations (0..180).
float Angle(const Quaternion& a, const Quaternion& b);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
// Spherical interpolation along the short arc, t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Component-wise blend along the short arc, normalised; t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// from turned towards to by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
}  // namespace Quat

}  // namespace engine
