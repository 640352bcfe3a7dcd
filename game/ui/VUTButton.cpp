/*
 * Steps a button's fade timer by a fixed amount per update and eases a value from it.
 * internalTimer carries the progress and transitionTimer is what the loop mode makes of it.
 */
#include "game/ui/VUTButton.h"

#include <algorithm>
#include <cmath>

#include "engine/time/FrameClock.h"

namespace ug::VUI {

void VUTButton::StartForward() {
  internalTimer = StartTimer;
  transitionTimer = StartTimer;
  // A zero duration completes in one frame instead of dividing by zero.
  deltaTime = Duration > 0.0f ? engine::Time::fixedDeltaTime() / Duration : 1.0f;
}

void VUTButton::UpdateTimer() {
  switch (LoopType) {
    case VUTransitionLoopType::None:
      break;
    case VUTransitionLoopType::Clamp:
      internalTimer = std::clamp(internalTimer + deltaTime, 0.0f, 1.0f);
      transitionTimer = internalTimer;
      break;
    case VUTransitionLoopType::Repeat:
      internalTimer += deltaTime;
      // A sum of 1.25 gives 0.25, and exactly 1 gives 0.
      transitionTimer = internalTimer - std::floor(internalTimer);
      break;
    case VUTransitionLoopType::PingPong: {
      internalTimer += deltaTime;
      float m = std::fmod(internalTimer, 2.0f);
      if (m < 0) {
        m += 2.0f;
      }
      // The sum folds back over a period of 2: 0.75 stays 0.75, while 1.25 gives 0.75 on the way
      // down.
      transitionTimer = m <= 1.0f ? m : 2.0f - m;
      break;
    }
  }
}

float VUTButton::GetValue(float start, float end) {
  if (!TheEaseFunction) {
    TheEaseFunction = engine::GetEasingFunction(TheEase);
  }
  return TheEaseFunction(start, end, transitionTimer);
}

bool VUTButton::IsCompleted() const {
  if (LoopType == VUTransitionLoopType::None) {
    return true;
  }
  if (LoopType == VUTransitionLoopType::Clamp) {
    return transitionTimer >= 1.0f;
  }
  return false;
}

void VUTButton::UpdateEaseType(engine::EaseType ease) {
  TheEase = ease;
  // The function is cached, so setting TheEase alone has no effect after the first GetValue.
  TheEaseFunction = engine::GetEasingFunction(ease);
}

}  // namespace ug::VUI
