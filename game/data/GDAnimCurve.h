#pragma once
// A designer-tuned animation curve: keys with tangents, evaluated with cubic
// Hermite segments and clamped outside the first and last key.
#include <string>
#include <vector>

namespace ug {

struct GDCurveKey {
  static constexpr const char* ClassName = "GDCurveKey";

  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
  bool operator==(const GDCurveKey&) const = default;
};

struct GDAnimCurve {
  static constexpr const char* ClassName = "GDAnimCurve";

  std::vector<GDCurveKey> keys;

  // 0 for a curve without keys; the key's value for a single key.
  float Evaluate(float t) const;
  // A straight line from (t0, v0) to (t1, v1).
  static GDAnimCurve Linear(float t0, float v0, float t1, float v1);

  template <class V>
  void Fields(V& v) {
    v("keys", keys);
  }
  bool operator==(const GDAnimCurve&) const = default;
};

}  // namespace ug
