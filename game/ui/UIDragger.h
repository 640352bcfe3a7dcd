#pragma once
// A lantern picture that can be dragged: an inventory item, a slot's own item, or
// the ghost that follows the finger.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/data/GDLantern.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace ug::VUI {

enum class MMDragNDropLocation : int32_t { Slot = 0, Inventory = 1, Ghost = 2 };

class UIDraggerDropperController;
class UIDropper;

class UIDragger : public engine::UIBehaviour, public engine::BeginDragHandler, public engine::DragHandler,
                  public engine::EndDragHandler {
 public:
  UIDragger() = default;
  UIDragger(const UIDragger& o) : engine::UIBehaviour(o), lanData(o.lanData), location(o.location), isLocked(o.isLocked) {}

  engine::CanvasGroup* canvasG = nullptr;
  UIDraggerDropperController* theController = nullptr;
  UIDropper* myDropperParent = nullptr;
  GDLanternItem lanData;
  MMDragNDropLocation location = MMDragNDropLocation::Inventory;
  bool inUse = false;
  engine::Image* tmpImage = nullptr;
  engine::Label* tmpText = nullptr;
  bool isLocked = false;
  bool upgradeAvailable = false;

  void Init(UIDraggerDropperController* ctrl, const GDLanternItem* lData, MMDragNDropLocation loc);
  void SetLocked(bool b) { isLocked = b; }
  MMDragNDropLocation GetLocation() const { return location; }
  bool InUse() const { return inUse; }
  void SetInUse(bool b) { inUse = b; }
  void SetAlpha(float v);
  float GetAlpha() const;
  // Takes the other's lantern, use flag and picture.
  void CopyData(const UIDragger& other);
  void SwapData(UIDragger& other);
  int32_t GetLanternId() const { return lanData.Id; }
  UIDropper* GetDropper() const { return myDropperParent; }
  void SetDropper(UIDropper* dropper) { myDropperParent = dropper; }
  // Shows the lantern's picture and name from its data.
  void RefreshVisual();

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  void FindParts();
};

}  // namespace ug::VUI
