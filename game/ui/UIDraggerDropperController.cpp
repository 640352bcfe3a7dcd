/*
 * Moves lanterns between an inventory strip and the equip slots. Init must run before
 * InitLanternSlotSetup, because it builds the id map that matches the loadout's slots to inventory
 * items. StartDrag either hands the whole gesture to the scroll view or shows the ghost, OnDrop
 * changes the slots, and EndDrag clears the drag state. An equipped lantern keeps its item in the
 * strip, marked in use and at alpha 0. After a drop or a removal, UpdateSpec passes the slot ids
 * to the loadout before it is saved.
 */
#include "game/ui/UIDraggerDropperController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ug::VUI {

void UIDraggerDropperController::Init() {
  InitSlots();
  InitInventory();
  if (DragGhost) {
    DragGhost->Init(this, nullptr, MMDragNDropLocation::Ghost);
    // The ghost stays hidden until StartDrag gives it a lantern to show.
    DragGhost->gameObject().SetActive(false);
  }
}

void UIDraggerDropperController::InitSlots() {
  for (UIDropper* slot : EquipSlots) {
    if (!slot) {
      continue;
    }
    slot->Location = MMDragNDropLocation::Slot;
    slot->Init(this);
  }
}

void UIDraggerDropperController::InitInventory() {
  if (InventoryContent) {
    InventoryContent->Init(this);
  }
  if (!inventoryTrans && InventoryContent) {
    inventoryTrans = InventoryContent->GetComponent<engine::RectTransform>();
  }
  // Items come from the prefab, one per table lantern, unless the scene placed them.
  if (LanternList.empty() && LanternItemPrefab && loadout && inventoryTrans) {
    for (int32_t id : loadout->LanternIds()) {
      engine::GameObject* go = engine::Instantiate(*LanternItemPrefab, &inventoryTrans->transform());
      if (!go) {
        continue;
      }
      go->SetActive(true);
      if (UIDragger* d = go->GetComponent<UIDragger>()) {
        // Only the id is set here; the loop below looks up the rest by it.
        d->lanData.Id = id;
        LanternList.push_back(d);
      }
    }
  }
  inventoryList.clear();
  for (UIDragger* d : LanternList) {
    if (!d) {
      continue;
    }
    const GDLanternItem* table = loadout ? loadout->GetLantern(d->lanData.Id) : nullptr;
    // A lantern without a table row passes null here and keeps just the data it already has.
    d->Init(this, table, MMDragNDropLocation::Inventory);
    // With the strip as its dropper, an item dropped back on the strip is recognised as not having
    // moved.
    d->SetDropper(InventoryContent);
    // Should two items share an id, the later one replaces the earlier in the map.
    inventoryList[d->lanData.Id] = d;
  }
}

void UIDraggerDropperController::InitLanternSlotSetup() {
  for (UIDropper* slot : EquipSlots) {
    if (!slot) {
      continue;
    }
    std::optional<LanternSlotInfo> info = loadout ? loadout->GetSlot(slot->SlotId) : std::nullopt;
    // A slot switched off here is reported as -1 by SlotIds, whatever it still holds.
    if (!info || info->hidden) {
      slot->gameObject().SetActive(false);
      continue;
    }
    slot->gameObject().SetActive(true);
    // A negative id means an empty slot; an id with no inventory item empties the slot too.
    UIDragger* item = info->lanternId >= 0 ? GetInventoryDragger(info->lanternId) : nullptr;
    if (item) {
      item->SetInUse(true);
      item->SetAlpha(0.0f);
      slot->AssignedDragger(*item);
    } else {
      slot->UnassignedDragger();
    }
  }
  UpdateSpec();
}

void UIDraggerDropperController::SetInventoryItemInUse(int32_t id, bool inUse) {
  if (UIDragger* d = GetInventoryDragger(id)) {
    d->SetInUse(inUse);
    // Alpha 0 instead of deactivating keeps the item's place, so its neighbours in the strip do
    // not shift.
    d->SetAlpha(inUse ? 0.0f : 1.0f);
  }
}

UIDragger* UIDraggerDropperController::GetInventoryDragger(int32_t id) const {
  auto it = inventoryList.find(id);
  return it == inventoryList.end() ? nullptr : it->second;
}

// Each id stays at its slot's index and -1 marks an empty one: lanterns 4 and 7 in the first and
// third slots give 4, -1, 7, -1, -1.
std::array<int32_t, 5> UIDraggerDropperController::SlotIds() const {
  std::array<int32_t, 5> ids{-1, -1, -1, -1, -1};
  for (size_t i = 0; i < EquipSlots.size() && i < ids.size(); ++i) {
    UIDropper* slot = EquipSlots[i];
    if (!slot || !slot->gameObject().activeSelf() || !slot->HasEquipped() || !slot->GetDragger()) {
      continue;
    }
    ids[i] = slot->GetDragger()->GetLanternId();
  }
  return ids;
}

void UIDraggerDropperController::UpdateSpec() {
  if (!loadout) {
    return;
  }
  // The slot ids must be set first, as the calculation takes no arguments and works from what the
  // loadout holds.
  loadout->SetLanternCombo(SlotIds());
  std::string text = loadout->CalculateLanternCombo();
  if (ComboStats) {
    ComboStats->text = text;
  }
}

// Draggers hold copies of the table rows, so after an upgrade both the strip items and the slot
// pictures need the new row before the combination is worked out again.
void UIDraggerDropperController::UpdateSpecAfterLanternUpgrade() {
  if (!loadout) {
    return;
  }
  for (UIDragger* d : LanternList) {
    if (const GDLanternItem* t = loadout->GetLantern(d->lanData.Id)) {
      d->lanData = *t;
    }
    d->RefreshVisual();
  }
  for (UIDropper* slot : EquipSlots) {
    if (!slot || !slot->HasEquipped() || !slot->GetDragger()) {
      continue;
    }
    if (const GDLanternItem* t = loadout->GetLantern(slot->GetDragger()->GetLanternId())) {
      slot->GetDragger()->lanData = *t;
      slot->GetDragger()->RefreshVisual();
    }
  }
  UpdateSpec();
}

void UIDraggerDropperController::CheckAllLanternUpgradeAvailability() {
  if (!loadout) {
    return;
  }
  for (UIDragger* d : LanternList) {
    d->upgradeAvailable = loadout->CanUpgradeLantern(d->lanData.Id);
  }
}

void UIDraggerDropperController::RevealLanterns() {
  reveals_.clear();
  int visible = 0;
  // Delays count from the first item in view.
  float scrolled = 0;
  if (Scroller && Scroller->content) {
    // The content's x falls below zero as the strip scrolls on. At -250 with a pitch of 120 the
    // first item in view is number 2, so item 3 gets place 1 and waits 0.15 s. Items before the
    // view get place 0 and start at once.
    scrolled = std::max(0.0f, -Scroller->content->anchoredPosition().x);
  }
  const int firstInView = static_cast<int>(scrolled / ItemWidth);
  for (UIDragger* d : LanternList) {
    bool found = loadout && loadout->IsLanternFound(d->lanData.Id);
    d->gameObject().SetActive(found);
    if (!found) {
      continue;
    }
    int slot = visible++;
    const int place = std::max(0, slot - firstInView);
    float delay = static_cast<float>(place) * RevealDelayPerItem;
    if (onReveal) {
      onReveal(*d, place);
    }
    // Equipped lanterns are not faded in, yet they still take up a place and a share of the
    // strip's width.
    if (!d->InUse()) {
      d->SetAlpha(0.0f);
      reveals_.push_back({d, delay, 0.0f});
    }
  }
  if (inventoryTrans) {
    engine::Vector2 size = inventoryTrans->sizeDelta();
    // Only found lanterns count: 7 of them at 120 make the strip 840 wide.
    size.x = static_cast<float>(visible) * ItemWidth;
    inventoryTrans->SetSizeDelta(size);
  }
}

void UIDraggerDropperController::Update() {
  if (reveals_.empty()) {
    return;
  }
  // Unscaled time keeps the fades running when game time is slowed or stopped.
  const float dt = engine::Time::unscaledDeltaTime();
  for (Reveal& r : reveals_) {
    if (r.delay > 0) {
      r.delay -= dt;
      continue;
    }
    // A full fade takes 0.25 s, so a frame of 0.05 s adds 0.2.
    r.alpha = std::min(1.0f, r.alpha + dt / 0.25f);
    // An item equipped during its fade stays hidden; its entry still runs to 1 and is then
    // removed.
    if (!r.item->InUse()) {
      r.item->SetAlpha(r.alpha);
    }
  }
  reveals_.erase(
      std::remove_if(reveals_.begin(), reveals_.end(), [](const Reveal& r) { return r.alpha >= 1.0f; }),
      reveals_.end());
}

void UIDraggerDropperController::GetLanternCodes(bool returnSorted, int32_t& slot1, int32_t& slot2,
                                                 int32_t& slot3, int32_t& slot4, int32_t& slot5) const {
  std::array<int32_t, 5> ids = SlotIds();
  if (returnSorted) {
    // Sorting makes the result independent of slot order and puts empty slots first: 4, -1, 7, -1,
    // -1 becomes -1, -1, -1, 4, 7.
    std::sort(ids.begin(), ids.end());
  }
  slot1 = ids[0];
  slot2 = ids[1];
  slot3 = ids[2];
  slot4 = ids[3];
  slot5 = ids[4];
}

void UIDraggerDropperController::SaveLanternSetup() {
  if (loadout) {
    loadout->Save();
  }
}

void UIDraggerDropperController::OnRemove(int32_t lanternId) {
  for (UIDropper* slot : EquipSlots) {
    if (slot && slot->HasEquipped() && slot->GetDragger() &&
        slot->GetDragger()->GetLanternId() == lanternId) {
      // The slot is emptied before UpdateSpec reads the slots, or the removed lantern would still
      // count in the combination.
      slot->UnassignedDragger();
      SetInventoryItemInUse(lanternId, false);
      UpdateSpec();
      SaveLanternSetup();
      return;
    }
  }
}

void UIDraggerDropperController::MoveGhost(engine::Vector2 screen) {
  if (!DragGhost) {
    return;
  }
  auto* rt = DragGhost->GetComponent<engine::RectTransform>();
  engine::RectTransform* parent = rt ? rt->parentRect() : nullptr;
  engine::Vector2 local;
  // The ghost's position is relative to its parent, so the screen point is converted first; if
  // that fails the ghost stays where it is.
  if (parent && parent->ScreenToLocal(screen, local)) {
    rt->SetLocalPosition(local);
  }
}

void UIDraggerDropperController::StartDrag(UIDragger& item, engine::PointerEventData& e) {
  // One gesture at a time: a second finger cannot start another drag until EndDrag clears the
  // flag.
  if (isDragging || scrollingStrip_) {
    return;
  }
  // A strip item can be lifted only while it is not equipped, a slot's picture only while it holds
  // a lantern; a lock stops both.
  const bool allowed = !item.isLocked &&
                       ((item.GetLocation() == MMDragNDropLocation::Inventory && !item.InUse()) ||
                        (item.GetLocation() == MMDragNDropLocation::Slot && item.InUse()));
  // Sideways over the strip, or on an item that stays put, the finger scrolls the strip.
  const engine::Vector2 move = e.position - e.pressPosition;
  // With a horizontal scroller, a move of (30, 12) scrolls the strip, while (12, 30) lifts the
  // item.
  if (item.GetLocation() == MMDragNDropLocation::Inventory && Scroller &&
      (!allowed || (Scroller->horizontal && std::abs(move.x) > std::abs(move.y)))) {
    // From here until EndDrag the gesture belongs to the scroll view, and no item is marked as
    // dragged.
    scrollingStrip_ = true;
    Scroller->OnBeginDrag(e);
    return;
  }
  if (!allowed) {
    return;
  }
  isDragging = true;
  currentDraggedItem = &item;
  item.SetAlpha(0.2f);
  if (DragGhost) {
    DragGhost->gameObject().SetActive(true);
    DragGhost->CopyData(item);
    DragGhost->SetAlpha(0.9f);
    MoveGhost(e.position);
  }
}

void UIDraggerDropperController::Dragging(UIDragger& item, engine::PointerEventData& e) {
  if (scrollingStrip_) {
    // Needs no null test, since the flag is set only when there is a Scroller.
    Scroller->OnDrag(e);
    return;
  }
  if (!isDragging || currentDraggedItem != &item) {
    return;
  }
  MoveGhost(e.position);
}

void UIDraggerDropperController::EndDrag(UIDragger& item, engine::PointerEventData& e) {
  if (scrollingStrip_) {
    scrollingStrip_ = false;
    Scroller->OnEndDrag(e);
    return;
  }
  if (!isDragging || currentDraggedItem != &item) {
    return;
  }
  if (DragGhost) {
    DragGhost->gameObject().SetActive(false);
  }
  // Alpha follows the use flag as OnDrop left it, so a drop has to arrive before this call, which
  // also clears the drag that OnDrop needs. Strip items show when free, slot pictures when in use.
  if (item.GetLocation() == MMDragNDropLocation::Inventory) {
    item.SetAlpha(item.InUse() ? 0.0f : 1.0f);
  } else {
    item.SetAlpha(item.InUse() ? 1.0f : 0.0f);
  }
  // The drag may end over a dropper without an exit event, so every highlight is cleared.
  for (UIDropper* slot : EquipSlots) {
    if (slot) {
      slot->ShowHiLite(false);
    }
  }
  if (InventoryContent) {
    InventoryContent->ShowHiLite(false);
  }
  isDragging = false;
  currentDraggedItem = nullptr;
}

void UIDraggerDropperController::OnDropEnter(UIDropper& dropper, engine::PointerEventData&) {
  // The item's own dropper is not lit, because a drop there changes nothing.
  if (!isDragging || !currentDraggedItem || currentDraggedItem->GetDropper() == &dropper) {
    return;
  }
  dropper.ShowHiLite(true);
}

void UIDraggerDropperController::OnDropExit(UIDropper& dropper, engine::PointerEventData&) {
  if (!isDragging) {
    return;
  }
  dropper.ShowHiLite(false);
}

void UIDraggerDropperController::OnDrop(UIDropper& dropper, engine::PointerEventData&) {
  UIDragger* item = currentDraggedItem;
  if (!isDragging || !item || item->GetDropper() == &dropper) {
    return;
  }
  dropper.ShowHiLite(false);
  const bool fromInventory = item->GetLocation() == MMDragNDropLocation::Inventory;
  const bool toSlot = dropper.Location == MMDragNDropLocation::Slot;
  if (fromInventory && toSlot) {
    // The lantern being replaced returns to the strip first, while the slot can still tell its id.
    if (dropper.HasEquipped() && dropper.GetDragger()) {
      SetInventoryItemInUse(dropper.GetDragger()->GetLanternId(), false);
    }
    // EndDrag reads this flag and so leaves the strip item hidden.
    item->SetInUse(true);
    dropper.AssignedDragger(*item);
    UpdateSpec();
    if (loadout) {
      loadout->ClearIsNew(item->GetLanternId());
    }
    SaveLanternSetup();
  } else if (!fromInventory && !toSlot) {
    UIDropper* slot = item->GetDropper();
    // The item is the slot's own picture, so its id is read before the slot is emptied.
    const int32_t id = item->GetLanternId();
    if (slot) {
      slot->UnassignedDragger();
    }
    SetInventoryItemInUse(id, false);
    UpdateSpec();
    SaveLanternSetup();
  } else if (!fromInventory && toSlot) {
    UIDropper* from = item->GetDropper();
    if (!from) {
      return;
    }
    // Both lanterns stay equipped in a swap, so their strip items need no change.
    if (dropper.HasEquipped()) {
      from->SwapDraggerItem(dropper);
    } else {
      // The new slot takes the lantern before the old one, which owns the item, is emptied.
      dropper.AssignedDragger(*item);
      from->UnassignedDragger();
    }
    // A move into an empty slot refreshes and saves like a swap, so the screen, the
    // combination and the save agree.
    UpdateSpec();
    SaveLanternSetup();
  }
}

}  // namespace ug::VUI
