/*
 * Drives a button's fades by writing one alpha to its image and label on each Update while a
 * transition is active. A completed fade in goes on to the pulse by itself, while the pulse and
 * the fade out end in None. SetAlpha takes red, green and blue from the captured colours, so
 * CaptureColors has to run before it, as Awake and both fades make sure.
 */
#include "game/ui/VButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace ug::VUI {

void VButton::FindParts() {
  if (!bgImage) {
    bgImage = GetComponent<engine::Image>();
  }
  if (!fgText) {
    fgText = GetComponentInChildren<engine::Label>(true);
  }
}

void VButton::CaptureColors() {
  FindParts();
  if (bgImage) {
    bgImageColor = bgImage->color;
  }
  if (fgText) {
    fgTextColor = fgText->color;
  }
}

void VButton::SetAlpha(float a) {
  if (bgImage) {
    bgImage->color = engine::Color(bgImageColor.r, bgImageColor.g, bgImageColor.b, a);
  }
  if (fgText) {
    fgText->color = engine::Color(fgTextColor.r, fgTextColor.g, fgTextColor.b, a);
  }
}

float VButton::currentAlpha() const {
  if (bgImage) {
    return bgImage->color.a;
  }
  return fgText ? fgText->color.a : 1.0f;
}

void VButton::Awake() {
  CaptureColors();
}

void VButton::Start() {
  if (HideOnStart) {
    SetAlpha(0.0f);
  }
  hasStarted = true;
}

void VButton::StartTransitionIn() {
  CaptureColors();
  TransitionIn.StartForward();
  transitioning = VUTransitionType::In;
}

void VButton::StartTransitionTarget() {
  // Nothing is captured here: the pulse keeps the colours taken in Awake or when the last fade
  // began.
  FindParts();
  TransitionTarget.StartForward();
  transitioning = VUTransitionType::Target;
}

void VButton::StartTransitionOut() {
  CaptureColors();
  TransitionOut.StartForward();
  transitioning = VUTransitionType::Out;
}

void VButton::Update() {
  switch (transitioning) {
    case VUTransitionType::In:
      TransitionIn.UpdateTimer();
      SetAlpha(TransitionIn.GetValue(0.0f, 1.0f));
      // A fade in set to Repeat or PingPong never completes, so the pulse would not follow it.
      if (TransitionIn.IsCompleted()) {
        StartTransitionTarget();
      }
      break;
    case VUTransitionType::Target:
      TransitionTarget.UpdateTimer();
      SetAlpha(TransitionTarget.GetValue(0.5f, 0.8f));
      if (TransitionTarget.IsCompleted()) {
        transitioning = VUTransitionType::None;
      }
      break;
    case VUTransitionType::Out:
      TransitionOut.UpdateTimer();
      SetAlpha(TransitionOut.GetValue(1.0f, 0.0f));
      if (TransitionOut.IsCompleted()) {
        transitioning = VUTransitionType::None;
      }
      break;
    case VUTransitionType::None:
      break;
  }
}

}  // namespace ug::VUI
