/*
 * Holds a rectangle's layout as plain values and eases a rectangle from one layout to another. A
 * start call sets the timer and a signed step, UpdateTimer moves the timer, and Apply writes the
 * layout for its current value. Apply does not advance anything, so it can be called right after a
 * start to show the first position.
 */
#include "game/ui/VUTRectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RectTransform.h"

namespace ug::VUI {

void VUTRectTransformState::CopyFrom(const engine::RectTransform& rect) {
  offsetMin = rect.offsetMin;
  offsetMax = rect.offsetMax;
  anchorMin = rect.anchorMin;
  anchorMax = rect.anchorMax;
  rotation = rect.transform().localRotation();
  scale = rect.transform().localScale();
}

// Writes the whole layout; the Apply flags of VUTRectTransform play no part here.
void VUTRectTransformState::ApplyTo(engine::RectTransform& rect) const {
  rect.offsetMin = offsetMin;
  rect.offsetMax = offsetMax;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.transform().SetLocalRotation(rotation);
  rect.transform().SetLocalScale(scale);
}

float VUTRectTransform::Step() const {
  // A zero or negative duration completes in one frame instead of never.
  if (Duration <= 0.0f) {
    return 1.0f;
  }
  return engine::Time::fixedDeltaTime() / Duration;
}

void VUTRectTransform::StartForward() {
  transitionTimer = 0.0f;
  deltaTime = Step();
}

void VUTRectTransform::StartBackward() {
  transitionTimer = 1.0f;
  deltaTime = -Step();
}

void VUTRectTransform::UpdateTimer() {
  // The clamp makes the last step land exactly on the end that IsCompleted tests. With a step of
  // 0.4 the timer goes 0.4, 0.8, 1.
  transitionTimer = std::clamp(transitionTimer + deltaTime, 0.0f, 1.0f);
}

bool VUTRectTransform::IsCompleted() const {
  // The sign of the step tells which end to wait for. A timer that was never started has step 0
  // and value 0, so it counts as completed.
  return deltaTime > 0 ? transitionTimer >= 1.0f : transitionTimer <= 0.0f;
}

float VUTRectTransform::GetValue(float start, float end) {
  if (!TheEaseFunction) {
    TheEaseFunction = engine::GetEasingFunction(TheEase);
  }
  return TheEaseFunction(start, end, transitionTimer);
}

void VUTRectTransform::UpdateEaseType(engine::EaseType ease) {
  TheEase = ease;
  TheEaseFunction = engine::GetEasingFunction(ease);
}

void VUTRectTransform::Apply(const VUTRectTransformState& from, const VUTRectTransformState& to,
                             engine::RectTransform& rect) {
  // Both axes are eased at the same timer value, so x and y start and finish together.
  auto v2 = [&](engine::Vector2 a, engine::Vector2 b) {
    return engine::Vector2(GetValue(a.x, b.x), GetValue(a.y, b.y));
  };
  if (ApplyOffset) {
    rect.offsetMin = v2(from.offsetMin, to.offsetMin);
    rect.offsetMax = v2(from.offsetMax, to.offsetMax);
  }
  if (ApplyAnchor) {
    rect.anchorMin = v2(from.anchorMin, to.anchorMin);
    rect.anchorMax = v2(from.anchorMax, to.anchorMax);
  }
  if (ApplyRotation) {
    // The four components eased independently, used as they come.
    engine::Quaternion q(GetValue(from.rotation.w, to.rotation.w), GetValue(from.rotation.x, to.rotation.x),
                         GetValue(from.rotation.y, to.rotation.y), GetValue(from.rotation.z, to.rotation.z));
    rect.transform().SetLocalRotation(q);
  }
  if (ApplyScale) {
    rect.transform().SetLocalScale({GetValue(from.scale.x, to.scale.x), GetValue(from.scale.y, to.scale.y),
                                    GetValue(from.scale.z, to.scale.z)});
  }
}

}  // namespace ug::VUI
