#pragma once
// A curve of keyframes evaluated with cubic Hermite segments, as authored in curve
// sets: each key has a value and in/out slopes (value per second). Between keys a and
// b the slopes are scaled by the key interval (b.time - a.time). An infinite out slope
// on a, or in slope on b, holds a's value until b (a step). Outside the keys the pre
// and post wrap modes apply.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
  static constexpr const char* ClassName = "Keyframe";
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
  bool operator==(const Keyframe&) const = default;
};

// Clamp holds the first/last value; Loop repeats the keyed span; PingPong runs it
// forwards then backwards.
enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time (keys with equal times keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat slopes at both ends: eases out of v0 and into v1.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A flat value over t0..t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  // Adds a key keeping the keys sorted; returns its index, or -1 (nothing added)
  // when a key already exists at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  // Replaces key `index` with `key` and re-sorts; returns the key's new index. When
  // another key already sits at key.time, the moved key keeps its old time. -1 for a
  // bad index.
  int MoveKey(int index, const Keyframe& key);
  // False for a bad index.
  bool RemoveKey(int index);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int Length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  float EvaluateInside(float time) const;
  std::vector<Keyframe> keys_;
};

}  // namespace engine
