#pragma once
// A place lanterns are dropped on: one of the five slots or the inventory strip.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/UIDragger.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace ug::VUI {

class UIDropper : public engine::UIBehaviour, public engine::PointerEnterHandler, public engine::PointerExitHandler,
                  public engine::DropHandler {
 public:
  UIDropper() = default;
  UIDropper(const UIDropper& o) : engine::UIBehaviour(o), Location(o.Location), SlotId(o.SlotId) {}

  static constexpr engine::Color HiLiteOn{1.0f, 0.5f, 0.5f, 1.0f};
  static constexpr engine::Color HiLiteOff{0.1f, 0.1f, 0.1f, 0.1f};

  MMDragNDropLocation Location = MMDragNDropLocation::Inventory;
  int32_t SlotId = 0;
  UIDraggerDropperController* theController = nullptr;
  UIDragger* myDraggerItem = nullptr;
  engine::Button* removeButton = nullptr;
  engine::Image* HiLiteImage = nullptr;
  bool hasEquipped = false;

  // A slot finds its own dragger and remove button among its children.
  void Init(UIDraggerDropperController* controller);
  void ShowHiLite(bool b);
  bool HasEquipped() const { return hasEquipped; }
  // The slot shows a copy of the dragged lantern.
  void AssignedDragger(const UIDragger& draggedItem);
  void UnassignedDragger();
  void SwapDraggerItem(UIDropper& otherDropper);
  UIDragger* GetDragger() const { return myDraggerItem; }
  void EnableDragger(bool b);
  // The slot's remove button.
  void OnRemove();

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnDrop(engine::PointerEventData& e) override;
};

}  // namespace ug::VUI
