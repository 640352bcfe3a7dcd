#pragma once
// A button that fades in (alpha 0 -> 1), pulses while waiting (0.5 -> 0.8, looping
// as its target timer says) and fades out (1 -> 0), on both its image and label.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/ui/VUTButton.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace ug::VUI {

class VButton : public engine::Component {
 public:
  VButton() = default;
  VButton(const VButton& o)
      : engine::Component(o), TransitionIn(o.TransitionIn), TransitionTarget(o.TransitionTarget),
        TransitionOut(o.TransitionOut), InState(o.InState), TargetState(o.TargetState), OutState(o.OutState),
        HideOnStart(o.HideOnStart), DisableOnTransitionOut(o.DisableOnTransitionOut) {}

  VUTButton TransitionIn;
  VUTButton TransitionTarget;
  VUTButton TransitionOut;
  VUTButtonState InState;
  VUTButtonState TargetState;
  VUTButtonState OutState;
  bool HideOnStart = false;
  bool DisableOnTransitionOut = false;  // kept for scene data; nothing reads it
  VUTransitionType transitioning = VUTransitionType::None;
  engine::Image* bgImage = nullptr;
  engine::Label* fgText = nullptr;
  engine::Color bgImageColor{1.0f};
  engine::Color fgTextColor{1.0f};
  bool hasStarted = false;

  void StartTransitionIn();
  void StartTransitionTarget();
  void StartTransitionOut();
  VUTransitionType GetTransitionState() const { return transitioning; }
  // The alpha image and label show now.
  float currentAlpha() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindParts();
  void CaptureColors();
  void SetAlpha(float a);
};

}  // namespace ug::VUI
