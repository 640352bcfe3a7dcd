/*
 * Holds keyframes sorted by time and reads a value off them at any time. The constructor and
 * SetKeys sort what they are given, AddKey and MoveKey insert by binary search, and Evaluate
 * relies on that order. It first brings a time outside the keys back into the keyed span, or
 * returns an end value, then EvaluateInside finds the two neighbouring keys and blends them.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"

namespace engine {
namespace {

// Stable, because the order of keys with equal times decides a jump: with values 3 then 7 at time
// 1, the curve arrives at 3 and reads 7 from time 1 on.
void SortKeys(std::vector<Keyframe>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  SortKeys(keys_);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  SortKeys(keys_);
}

// Equal times would divide by zero below, so they give a single key with v0. From (0, 10) to (2,
// 20) the slope is 5.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) {
    return AnimationCurve({Keyframe(t0, v0)});
  }
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) {
    return AnimationCurve({Keyframe(t0, v0)});
  }
  return AnimationCurve({Keyframe(t0, v0, 0.0f, 0.0f), Keyframe(t1, v1, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) {
    return AnimationCurve({Keyframe(t0, value)});
  }
  return AnimationCurve({Keyframe(t0, value, 0.0f, 0.0f), Keyframe(t1, value, 0.0f, 0.0f)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  // NaN fails both range tests below and would end up at the last key; here it gets the first
  // key's value.
  if (keys_.size() == 1 || std::isnan(time)) {
    return keys_.front().value;
  }
  const float first = keys_.front().time, last = keys_.back().time, span = last - first;
  if (time < first || time > last) {
    WrapMode mode = time < first ? preWrapMode : postWrapMode;
    // A zero span or an infinite time cannot be wrapped, so the nearer end is held whatever the
    // mode.
    if (span <= 0.0f || mode == WrapMode::Clamp || std::isinf(time)) {
      return time < first ? keys_.front().value : keys_.back().value;
    }
    time = first +
           (mode == WrapMode::Loop ? Mathf::Repeat(time - first, span) : Mathf::PingPong(time - first, span));
  }
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // First key later than time; the segment is [hi - 1, hi].
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  if (hi == keys_.begin()) {
    return keys_.front().value;
  }
  if (hi == keys_.end()) {
    return keys_.back().value;
  }
  // Here a.time <= time < b.time, so dt is above zero even when keys share a time.
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  // Must come before the blend: at s = 0 an infinite slope times a zero weight gives NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
    return a.value;
  }
  // Flat keys (0, 0) and (2, 10) at time 0.5: s = 0.25, h01 = 0.15625, result 1.5625.
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto pos = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                              [](const Keyframe& k, float t) { return k.time < t; });
  if (pos != keys_.end() && pos->time == key.time) {
    return -1;
  }
  pos = keys_.insert(pos, key);
  return static_cast<int>(pos - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  return AddKey(Keyframe(time, value));
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) {
    return -1;
  }
  // On a clash only the time is kept; the value and slopes still come from `key`.
  Keyframe moved = key;
  for (int i = 0; i < Length(); ++i) {
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) {
      moved.time = keys_[static_cast<size_t>(index)].time;
      break;
    }
  }
  // Erased before the search, so the index returned counts in the final list: with times 0, 1, 2,
  // moving key 0 to 1.5 returns 1.
  keys_.erase(keys_.begin() + index);
  auto pos = std::upper_bound(keys_.begin(), keys_.end(), moved.time,
                              [](float t, const Keyframe& k) { return t < k.time; });
  pos = keys_.insert(pos, moved);
  return static_cast<int>(pos - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) {
    return false;
  }
  keys_.erase(keys_.begin() + index);
  return true;
}

}  // namespace engine
