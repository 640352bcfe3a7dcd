#pragma once
// Equipping lanterns by dragging them between the inventory strip and the five
// slots. Every change that alters the slots refreshes the weapon combination and
// saves at once.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/LanternLoadout.h"
#include "game/ui/UIDropper.h"

namespace engine {
class GameObject;
class Label;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace ug::VUI {

class UIDraggerDropperController : public engine::Component {
 public:
  engine::GameObject* LanternItemPrefab = nullptr;
  std::vector<UIDropper*> EquipSlots;  // five, in slot order
  UIDropper* InventoryContent = nullptr;
  UIDragger* DragGhost = nullptr;
  engine::Label* ComboStats = nullptr;
  engine::ScrollRect* Scroller = nullptr;
  std::vector<UIDragger*> LanternList;
  engine::RectTransform* inventoryTrans = nullptr;
  bool isDragging = false;
  UIDragger* currentDraggedItem = nullptr;
  std::map<int32_t, UIDragger*> inventoryList;

  // The game side; must outlive the controller.
  LanternLoadout* loadout = nullptr;
  static constexpr float RevealDelayPerItem = 0.15f;
  float ItemWidth = 120.0f;  // inventory strip pitch
  // Told of each inventory item the reveal shows, with its place counted from the first
  // one in view (the pane fades the item's card in after it).
  std::function<void(UIDragger&, int)> onReveal;

  void Init();
  void InitSlots();
  void InitInventory();
  void InitLanternSlotSetup();
  void SetInventoryItemInUse(int32_t id, bool inUse);
  UIDragger* GetInventoryDragger(int32_t id) const;
  void UpdateSpec();
  void UpdateSpecAfterLanternUpgrade();
  void RevealLanterns();
  void CheckAllLanternUpgradeAvailability();
  void GetLanternCodes(bool returnSorted, int32_t& slot1, int32_t& slot2, int32_t& slot3, int32_t& slot4,
                       int32_t& slot5) const;
  void SaveLanternSetup();
  void OnRemove(int32_t lanternId);

  void StartDrag(UIDragger& item, engine::PointerEventData& e);
  void Dragging(UIDragger& item, engine::PointerEventData& e);
  void EndDrag(UIDragger& item, engine::PointerEventData& e);
  void OnDrop(UIDropper& dropper, engine::PointerEventData& e);
  void OnDropEnter(UIDropper& dropper, engine::PointerEventData& e);
  void OnDropExit(UIDropper& dropper, engine::PointerEventData& e);

  // Reveal fades: seconds left before each inventory item starts to fade in.
  void Update() override;

 private:
  std::array<int32_t, 5> SlotIds() const;
  void MoveGhost(engine::Vector2 screen);
  struct Reveal {
    UIDragger* item;
    float delay;
    float alpha;
  };
  std::vector<Reveal> reveals_;
  // A drag on an inventory picture that scrolls the strip instead (sideways, or an item
  // that may not be dragged).
  bool scrollingStrip_ = false;
};

}  // namespace ug::VUI
