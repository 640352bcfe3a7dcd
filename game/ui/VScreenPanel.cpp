/*
 * Adds input switching to the rectangle transitions: Show and Hide both turn the raycaster off,
 * and the handler added in Awake turns it on once an in transition ends, so a hidden panel stays
 * without input.
 */
#include "game/ui/VScreenPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ug::VUI {

void VScreenPanel::Awake() {
  VRectTransform::Awake();
  canvas = GetComponent<engine::Canvas>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  gfxRaycaster = GetComponent<engine::GraphicRaycaster>();
  onTransitionInEnd += [this] {
    if (gfxRaycaster) {
      gfxRaycaster->SetEnabled(true);
    }
  };
}

void VScreenPanel::Show() {
  gameObject().SetActive(true);
  if (canvas) {
    canvas->SetEnabled(true);
  }
  if (gfxRaycaster) {
    gfxRaycaster->SetEnabled(false);
  }
  VRectTransform::Show();
}

void VScreenPanel::Hide() {
  if (gfxRaycaster) {
    gfxRaycaster->SetEnabled(false);
  }
  StartTransitionOut(true);
}

}  // namespace ug::VUI
