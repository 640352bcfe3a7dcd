/*
 * Holds one lantern's data and shows its picture, while the pointer handlers pass every drag on to
 * the controller that Init sets; before that, drags do nothing. Methods that touch the parts call
 * FindParts themselves, so they do not depend on Awake having run.
 */
#include "game/ui/UIDragger.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UIDraggerDropperController.h"

namespace ug::VUI {

void UIDragger::FindParts() {
  if (!canvasG) {
    canvasG = GetComponent<engine::CanvasGroup>();
  }
  // Adding the missing group here is what lets SetAlpha use canvasG without a test.
  if (!canvasG) {
    canvasG = gameObject().AddComponent<engine::CanvasGroup>();
  }
  if (!tmpImage) {
    tmpImage = GetComponentInChildren<engine::Image>(true);
  }
  if (!tmpText) {
    tmpText = GetComponentInChildren<engine::Label>(true);
  }
}

void UIDragger::Awake() {
  FindParts();
}

void UIDragger::Init(UIDraggerDropperController* ctrl, const GDLanternItem* lData, MMDragNDropLocation loc) {
  FindParts();
  theController = ctrl;
  location = loc;
  // Null data keeps the present lanData, including an id set beforehand.
  if (lData) {
    lanData = *lData;
  }
  RefreshVisual();
}

void UIDragger::RefreshVisual() {
  FindParts();
  if (tmpImage && theController && theController->loadout && !lanData.SpriteKey.empty()) {
    tmpImage->sprite = theController->loadout->GetSprite(lanData.SpriteKey);
  }
}

void UIDragger::SetAlpha(float v) {
  FindParts();
  canvasG->alpha = v;
}

float UIDragger::GetAlpha() const {
  return canvasG ? canvasG->alpha : 1.0f;
}

// Location, dropper and lock are not copied, so a ghost stays a ghost.
void UIDragger::CopyData(const UIDragger& other) {
  lanData = other.lanData;
  inUse = other.inUse;
  FindParts();
  if (tmpImage && other.tmpImage) {
    tmpImage->sprite = other.tmpImage->sprite;
  }
  if (tmpText && other.tmpText) {
    tmpText->text = other.tmpText->text;
  }
}

// Only the contents change places; each dragger keeps its own location and dropper.
void UIDragger::SwapData(UIDragger& other) {
  std::swap(lanData, other.lanData);
  std::swap(inUse, other.inUse);
  FindParts();
  other.FindParts();
  if (tmpImage && other.tmpImage) {
    std::swap(tmpImage->sprite, other.tmpImage->sprite);
  }
  if (tmpText && other.tmpText) {
    std::swap(tmpText->text, other.tmpText->text);
  }
}

void UIDragger::OnBeginDrag(engine::PointerEventData& e) {
  if (theController) {
    theController->StartDrag(*this, e);
  }
}

void UIDragger::OnDrag(engine::PointerEventData& e) {
  if (theController) {
    theController->Dragging(*this, e);
  }
}

void UIDragger::OnEndDrag(engine::PointerEventData& e) {
  if (theController) {
    theController->EndDrag(*this, e);
  }
}

}  // namespace ug::VUI
