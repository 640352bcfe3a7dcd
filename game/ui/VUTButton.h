#pragma once
// The timer behind button fades: eased from StartTimer with a loop mode.
#include "engine/anim/Easing.h"
#include "game/ui/VUITypes.h"

namespace ug::VUI {

struct VUTButtonState {
  float alpha = 1.0f;
};

class VUTButton {
 public:
  engine::EaseType TheEase = engine::EaseType::Linear;
  engine::EasingFunction TheEaseFunction = nullptr;
  float StartTimer = 0.0f;  // 0..1
  float Duration = 1.0f;
  VUTransitionLoopType LoopType = VUTransitionLoopType::Clamp;
  float internalTimer = 0.0f;    // running sum of steps
  float transitionTimer = 0.0f;  // the looped value in 0..1
  float deltaTime = 0.0f;

  // Both timers to StartTimer; the step is the fixed physics step / Duration.
  void StartForward();
  void UpdateTimer();
  float GetValue(float start, float end);
  // Loop None is complete at once; Clamp when the timer reaches 1; Repeat and PingPong never.
  bool IsCompleted() const;
  void UpdateEaseType(engine::EaseType ease);
};

}  // namespace ug::VUI
