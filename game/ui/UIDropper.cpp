/*
 * Keeps one drop target in step with the lantern it shows and hands pointer events to the shared
 * controller. Init must come first: until it stores the controller, the pointer handlers and the
 * remove button do nothing. From then on, filling, clearing and swapping a slot each set
 * hasEquipped, the dragger's alpha and the remove button together, so the three agree. What a drop
 * means is left to the controller.
 */
#include "game/ui/UIDropper.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIDraggerDropperController.h"

namespace ug::VUI {

void UIDropper::Init(UIDraggerDropperController* controller) {
  theController = controller;
  if (Location == MMDragNDropLocation::Slot) {
    if (!myDraggerItem) {
      // The slot's own dragger is the first one below the slot (not on it).
      for (engine::Transform* t : transform().children()) {
        if (auto* d = t->gameObject().GetComponentInChildren<UIDragger>(true)) {
          myDraggerItem = d;
          break;
        }
      }
    }
    if (myDraggerItem) {
      myDraggerItem->Init(controller, nullptr, MMDragNDropLocation::Slot);
      myDraggerItem->SetDropper(this);
    }
    if (!removeButton) {
      removeButton = GetComponentInChildren<engine::Button>(true);
    }
    if (removeButton) {
      // Each call to Init adds another handler, so a slot should be initialised once.
      removeButton->onClick += [this] { OnRemove(); };
    }
  }
  ShowHiLite(false);
}

void UIDropper::ShowHiLite(bool b) {
  if (HiLiteImage) {
    HiLiteImage->color = b ? HiLiteOn : HiLiteOff;
  }
}

void UIDropper::AssignedDragger(const UIDragger& draggedItem) {
  if (!myDraggerItem) {
    return;
  }
  myDraggerItem->CopyData(draggedItem);
  myDraggerItem->SetInUse(true);
  myDraggerItem->SetAlpha(1.0f);
  hasEquipped = true;
  if (removeButton) {
    removeButton->gameObject().SetActive(true);
  }
}

void UIDropper::UnassignedDragger() {
  hasEquipped = false;
  if (myDraggerItem) {
    myDraggerItem->SetInUse(false);
    myDraggerItem->lanData = GDLanternItem{};
    myDraggerItem->lanData.Id = -1;
    myDraggerItem->SetAlpha(0.0f);
  }
  if (removeButton) {
    removeButton->gameObject().SetActive(false);
  }
}

void UIDropper::SwapDraggerItem(UIDropper& other) {
  if (!myDraggerItem || !other.myDraggerItem) {
    return;
  }
  // Data and flags change places first, then both sides are redrawn from their new flags. Swapping
  // a filled slot with an empty one leaves the first at alpha 0 with its button hidden and the
  // second at alpha 1 with its button shown.
  myDraggerItem->SwapData(*other.myDraggerItem);
  std::swap(hasEquipped, other.hasEquipped);
  for (UIDropper* d : {this, &other}) {
    d->myDraggerItem->SetAlpha(d->hasEquipped ? 1.0f : 0.0f);
    if (d->removeButton) {
      d->removeButton->gameObject().SetActive(d->hasEquipped);
    }
  }
}

void UIDropper::EnableDragger(bool b) {
  if (myDraggerItem) {
    myDraggerItem->gameObject().SetActive(b);
  }
}

void UIDropper::OnRemove() {
  if (!theController || !hasEquipped || !myDraggerItem) {
    return;
  }
  // Only the id is reported; hasEquipped and the dragger are not changed here.
  theController->OnRemove(myDraggerItem->GetLanternId());
}

void UIDropper::OnPointerEnter(engine::PointerEventData& e) {
  if (theController) {
    theController->OnDropEnter(*this, e);
  }
}

void UIDropper::OnPointerExit(engine::PointerEventData& e) {
  if (theController) {
    theController->OnDropExit(*this, e);
  }
}

void UIDropper::OnDrop(engine::PointerEventData& e) {
  if (theController) {
    theController->OnDrop(*this, e);
  }
}

}  // namespace ug::VUI
