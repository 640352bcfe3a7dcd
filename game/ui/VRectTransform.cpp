/*
 * Moves a rectangle between its in, target and out layouts and raises an event on arrival.
 * Starting a transition resets its timer, sets the state and places the rectangle at once; Update
 * then steps the timer, places the rectangle again and checks for the end until hasStarted is
 * cleared.
 */
#include "game/ui/VRectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ug::VUI {

// The handler added in Awake captures this, so a copied event would act on the source object
// instead of the copy.
VRectTransform::VRectTransform(const VRectTransform& o)
    : engine::Component(o),
      TransitionIn(o.TransitionIn),
      TransitionOut(o.TransitionOut),
      InRectState(o.InRectState),
      TargetRectState(o.TargetRectState),
      OutRectState(o.OutRectState),
      VisibilityOnStart(o.VisibilityOnStart),
      VisibilityOnHide(o.VisibilityOnHide) {}

void VRectTransform::FindRect() {
  if (!rectTrans) {
    rectTrans = GetComponent<engine::RectTransform>();
  }
}

void VRectTransform::Awake() {
  FindRect();
  onTransitionOutEnd +=
      [this] { VHelperFunction::SetVisibilityOnStartHide(&gameObject(), VisibilityOnHide); };
}

void VRectTransform::Start() {
  VHelperFunction::SetVisibilityOnStartHide(&gameObject(), VisibilityOnStart);
}

void VRectTransform::Show() {
  FindRect();
  // Started before activation, so the rectangle already stands at its first layout when the object
  // becomes active.
  StartTransitionIn(true);
  if (!gameObject().activeSelf()) {
    gameObject().SetActive(true);
  }
}

void VRectTransform::Hide() {
  StartTransitionOut(true);
}

void VRectTransform::StartTransitionIn(bool forward) {
  if (forward) {
    TransitionIn.StartForward();
  } else {
    TransitionIn.StartBackward();
  }
  transitionState = VUTransitionType::In;
  hasStarted = true;
  UpdateTransitionPosition();
}

void VRectTransform::StartTransitionOut(bool forward) {
  if (forward) {
    TransitionOut.StartForward();
  } else {
    TransitionOut.StartBackward();
  }
  transitionState = VUTransitionType::Out;
  hasStarted = true;
  UpdateTransitionPosition();
}

void VRectTransform::UpdateTransitionTimer() {
  if (transitionState == VUTransitionType::In) {
    TransitionIn.UpdateTimer();
  }
  if (transitionState == VUTransitionType::Out) {
    TransitionOut.UpdateTimer();
  }
}

void VRectTransform::UpdateTransitionPosition() {
  FindRect();
  if (!rectTrans) {
    // The timer is stepped separately, so the end events still fire without a rectangle.
    return;
  }
  if (transitionState == VUTransitionType::In) {
    TransitionIn.Apply(InRectState, TargetRectState, *rectTrans);
  }
  if (transitionState == VUTransitionType::Out) {
    TransitionOut.Apply(TargetRectState, OutRectState, *rectTrans);
  }
}

void VRectTransform::Update() {
  if (!hasStarted) {
    return;
  }
  UpdateTransitionTimer();
  UpdateTransitionPosition();
  switch (transitionState) {
    case VUTransitionType::In:
      if (TransitionIn.IsCompleted()) {
        // State is settled before the event fires, so a handler may start the next transition: a
        // Hide called from onTransitionInEnd keeps its Out state and hasStarted.
        hasStarted = false;
        transitionState = VUTransitionType::Target;
        onTransitionInEnd.Invoke();
      }
      break;
    case VUTransitionType::Out:
      if (TransitionOut.IsCompleted()) {
        hasStarted = false;
        transitionState = VUTransitionType::None;
        onTransitionOutEnd.Invoke();
      }
      break;
    default:
      hasStarted = false;
      break;
  }
}

}  // namespace ug::VUI
