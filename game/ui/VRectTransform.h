#pragma once
// Shows and hides a rectangle with eased transitions: in from InRectState to
// TargetRectState, out from TargetRectState to OutRectState.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/ui/VUITypes.h"
#include "game/ui/VUTRectTransform.h"

namespace engine {
class RectTransform;
}

namespace ug::VUI {

class VRectTransform : public engine::Component {
 public:
  VRectTransform() = default;
  // Copies the authored settings; event handlers and running state start afresh.
  VRectTransform(const VRectTransform& o);

  VUTRectTransform TransitionIn;
  VUTRectTransform TransitionOut;
  VUTRectTransformState InRectState;
  VUTRectTransformState TargetRectState;
  VUTRectTransformState OutRectState;
  VUVisibilityOnStartHide VisibilityOnStart = VUVisibilityOnStartHide::Default;
  VUVisibilityOnStartHide VisibilityOnHide = VUVisibilityOnStartHide::Default;
  VUTransitionType transitionState = VUTransitionType::None;
  bool hasStarted = false;
  engine::RectTransform* rectTrans = nullptr;
  engine::Event<> onTransitionInEnd;
  engine::Event<> onTransitionOutEnd;

  // Creation hook: finds the rectangle and applies VisibilityOnHide whenever an out transition ends.
  void Awake() override;
  // Start hook: applies VisibilityOnStart.
  void Start() override;
  virtual void Show();
  virtual void Hide();
  virtual void UpdateTransitionTimer();
  virtual void UpdateTransitionPosition();

  void StartTransitionIn(bool forward);
  void StartTransitionOut(bool forward);
  VUTransitionType GetTransitingState() const { return transitionState; }

  void Update() override;

 protected:
  void FindRect();
};

}  // namespace ug::VUI
