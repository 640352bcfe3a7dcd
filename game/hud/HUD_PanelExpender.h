#pragma once
// A control that steps the wave progress panel through three heights (small, medium,
// large) with an eased transition, telling the wave display each new height.
#include <array>
#include <cstdint>

#include "engine/anim/Easing.h"
#include "engine/scene/Component.h"

namespace ug {

class HUD_WaveProgressGroup2;

class HUD_PanelExpender : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_PanelExpender";
  enum class State : int32_t { Small = 0, Medium = 1, Large = 2 };

  // Small -> Medium -> Large -> Small; the transition restarts from the old height.
  void ToggleState();
  // Picks up a changed TheEase (nothing to cache: the easing is looked up each frame).
  void UpdateEaseType() {}
  void Update() override;
  // One frame of the transition, advanced by the fixed step / Duration.
  void Step(float fixedStep);

  // ---- scene-set ----
  HUD_WaveProgressGroup2* WaveGroup = nullptr;
  State TheState = State::Small;
  std::array<float, 3> Sizes{120.0f, 240.0f, 360.0f};
  engine::EaseType TheEase = engine::EaseType::Linear;
  float Duration = 0.5f;

  // ---- state ----
  float transitionTimer = 1;
  float sourceHeight = 0, targetHeight = 0;
  // The expanded rectangle's height as last set.
  float height = 0;
};

}  // namespace ug
