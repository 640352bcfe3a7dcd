#pragma once
// One layout of a rectangle, and the eased timer that moves a rectangle from one
// layout to another. The timer steps by the fixed physics step per rendered frame,
// so a transition always lasts Duration / fixed step frames.
#include "engine/anim/Easing.h"
#include "engine/core/Maths.h"

namespace engine {
class RectTransform;
}

namespace ug::VUI {

struct VUTRectTransformState {
  engine::Vector2 offsetMin{0.0f};
  engine::Vector2 offsetMax{0.0f};
  engine::Vector2 anchorMin{0.0f};
  engine::Vector2 anchorMax{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 scale{1.0f, 1.0f, 1.0f};

  void CopyFrom(const engine::RectTransform& rect);
  void ApplyTo(engine::RectTransform& rect) const;
};

class VUTRectTransform {
 public:
  engine::EaseType TheEase = engine::EaseType::Linear;
  engine::EasingFunction TheEaseFunction = nullptr;  // resolved from TheEase on first use
  float Duration = 0.5f;
  float transitionTimer = 0.0f;  // 0..1
  float deltaTime = 0.0f;        // signed step per frame
  bool ApplyOffset = false;
  bool ApplyAnchor = true;
  bool ApplyRotation = false;
  bool ApplyScale = true;

  void StartForward();
  void StartBackward();
  void UpdateTimer();
  bool IsCompleted() const;
  float GetValue(float start, float end);
  // Writes the eased layout between `from` and `to` into the rectangle, each part
  // only when its flag is set, every component eased on its own.
  void Apply(const VUTRectTransformState& from, const VUTRectTransformState& to, engine::RectTransform& rect);
  void UpdateEaseType(engine::EaseType ease);

 private:
  float Step() const;
};

}  // namespace ug::VUI
