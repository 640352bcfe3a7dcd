/*
 * Applies one unlock in two separate steps. Running gives the effect for the level being played
 * and finishes at once, while LevelCompleted writes the lasting effect to the player's progress
 * after a win. Both read the item type, id and value straight from the record and share no result,
 * so the lasting step does not depend on Running having been called. ApplyToPlayer changes the
 * progress pack and reports whether the event belongs on the reward screen.
 */
#include "game/level/LE_ItemUnlock.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/WeaponSystem.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LEStoryHooks.h"
#include "game/player/PDManager.h"

namespace ug {

ItemUnlockType LE_ItemUnlock::GetItemType() const {
  return static_cast<ItemUnlockType>(theData->GetI(ITEM_Unlock::I_ItemType));
}

// TowerBoost and LanternUpgrade fall to -1, because they switch a flag on and use neither an id
// nor an amount.
int32_t LE_ItemUnlock::GetItemIdorValue() const {
  switch (GetItemType()) {
    case ItemUnlockType::Tower:
    case ItemUnlockType::LanternSlot:
    case ItemUnlockType::Lantern:
    case ItemUnlockType::Level:
    case ItemUnlockType::Menu:
    case ItemUnlockType::BuildTower:
    case ItemUnlockType::EnergyUpgradeCode:
      return GetItemId();
    case ItemUnlockType::ManaAdd:
    case ItemUnlockType::Gold:
    case ItemUnlockType::Paper:
    case ItemUnlockType::ManaUpto:
    case ItemUnlockType::UIWaveIndicator:
    case ItemUnlockType::UITopBar:
      return GetItemValue();
    default:
      return -1;
  }
}

void LE_ItemUnlock::Running() {
  if (HasRunner()) {
    ApplyInLevel();
  }
  SetStatus(LEStatus::Finished);
}

// Kinds that matter only between levels, such as Gold, Paper or Lantern, fall to the default and
// do nothing here; ApplyToPlayer handles them after a win.
void LE_ItemUnlock::ApplyInLevel() {
  LEManager& runner = Runner();
  const int32_t value = GetItemValue();
  switch (GetItemType()) {
    case ItemUnlockType::Tower:
      runner.TowerRules().MakeTowerAvailable(GetItemId());
      break;
    case ItemUnlockType::ManaAdd:
      runner.AddMana(static_cast<float>(value));
      break;
    case ItemUnlockType::TowerBoost:
      runner.TowerRules().EnableManaBoostForAllTower(true);
      break;
    case ItemUnlockType::ManaUpto:
      // Raises mana to the value but never lowers it: with a value of 100, 60 mana becomes 100 and
      // 130 stays 130.
      if (static_cast<float>(value) > runner.SpiritMana()) {
        runner.Economy().SetSpiritMana(static_cast<float>(value));
      }
      runner.AddMana(0);
      break;
    case ItemUnlockType::UIWaveIndicator:
      runner.SetNextButtonPanelVisibility(value != 0);
      break;
    case ItemUnlockType::BuildTower:
      BuildTower();
      break;
    case ItemUnlockType::UITopBar:
      if (LETopBarHooks* bar = LEStoryHooks::TopBar(runner)) {
        bar->SetTopBarVisible(value != 0);
      }
      break;
    default:
      break;
  }
}

// I_ItemId2 picks the tower group and I_ItemId3 the spot among that group's children, while
// I_ItemId1 names the tower. An index out of range ends quietly; a child without a spot or an
// unknown tower id is logged.
void LE_ItemUnlock::BuildTower() {
  LEManager& runner = Runner();
  const int32_t group = theData->GetI(ITEM_Unlock::I_ItemId2);
  const int32_t spotIdx = theData->GetI(ITEM_Unlock::I_ItemId3);
  const LESpecificData* data = runner.LevelData();
  if (!data || group < 0 || group >= static_cast<int32_t>(data->TheTowerGroup.size())) {
    return;
  }
  engine::GameObject* g = data->TheTowerGroup[static_cast<size_t>(group)];
  if (!g || spotIdx < 0 || spotIdx >= g->childCount()) {
    return;
  }
  LESpotHooks* spot = LEStoryHooks::Spot(g->GetChild(spotIdx));
  const GDManager* gd = runner.Host().GetGDManager();
  const GDTowerItem* wd = gd ? gd->GetTowerById(GetItemId()) : nullptr;
  if (!spot || !wd) {
    engine::LogError("Unlock " + std::to_string(Id()) + ": no spot or no tower " +
                     std::to_string(GetItemId()) + " to build");
    return;
  }
  // The spot takes a tower of the record from the level's pool (it logs when it cannot).
  spot->BuildFromPool(*wd);
}

// A lost level writes nothing. The event joins the reward list only when ApplyToPlayer returns
// true, but the progress may be written either way.
void LE_ItemUnlock::LevelCompleted(bool hasWon) {
  if (!hasWon || !HasRunner()) {
    return;
  }
  PDManager* pd = Runner().Host().GetPDManager();
  if (!pd) {
    return;
  }
  if (ApplyToPlayer(pd->GetData())) {
    Runner().List().AddItemUnlockedForRewardScreen(this);
  }
}

// Each case reads the old state before it writes, because afterwards the item no longer looks new.
// Winning the same level again therefore returns false for a tower already shown, while a positive
// gold or paper amount is paid and reported each time.
bool LE_ItemUnlock::ApplyToPlayer(PDPack& pd) {
  const int32_t id = GetItemId();
  const int32_t value = GetItemValue();
  switch (GetItemType()) {
    case ItemUnlockType::Tower: {
      PDTowerItem* tower = pd.Tower.GetTower(id, true);
      if (!tower) {
        return false;
      }
      const bool news = tower->IsHidden;
      tower->IsHidden = false;
      tower->IsLocked = false;
      return news;
    }
    case ItemUnlockType::LanternSlot: {
      const PDSlotItem* slot = pd.Slot.GetSlotItem(id);
      // A slot with no entry yet counts as news, just like a hidden one.
      const bool news = !slot || slot->IsHidden;
      pd.Slot.UnlockedSlotItem(id);
      AutoSlotFirstLantern(pd);
      return news;
    }
    case ItemUnlockType::Lantern: {
      PDGDLanternItem* lantern = pd.Lantern.GetLantern(id, true);
      if (!lantern || !lantern->pdData) {
        return false;
      }
      PDLanternItem& item = *lantern->pdData;
      const bool news = item.IsHidden;
      if (news) {
        item.IsHidden = false;
        item.IsNew = true;
        // Decided only when the lantern first appears: with an UpgradeMin of 3, a value of 2 shows
        // it locked and a value of 3 shows it unlocked.
        item.IsLocked = lantern->gdData && value < lantern->gdData->UpgradeMin;
      }
      // Keeps the higher level, so a later unlock with value 2 cannot pull a lantern at 4 back
      // down. UpdateData comes after the write so that it works from the new level.
      item.UpgradeApplied = std::max(item.UpgradeApplied, value);
      lantern->UpdateData();
      AutoSlotFirstLantern(pd);
      return news;
    }
    case ItemUnlockType::Level: {
      const bool news = pd.LevelPackLocked(id);
      pd.UnlockLevelPack(id);
      return news;
    }
    case ItemUnlockType::Menu: {
      const auto type = static_cast<MenuVisibilityType>(id);
      const bool news = !pd.IsMenuVisible(type);
      // The paper and gold come only with the change from hidden to visible, so repeating the
      // unlock does not pay them again.
      if (news && type == MenuVisibilityType::PaperAndGold) {
        pd.Paper.Add(PaperAndGoldPaper);
        pd.Gold.Add(PaperAndGoldGold);
      }
      pd.SetMenuVisible(type, true);
      return news;
    }
    case ItemUnlockType::Gold:
      if (value <= 0) {
        return false;
      }
      pd.Gold.Add(value);
      return true;
    case ItemUnlockType::Paper:
      if (value <= 0) {
        return false;
      }
      pd.Paper.Add(value);
      return true;
    case ItemUnlockType::TowerBoost: {
      const bool news = !pd.CanBoostTower;
      pd.CanBoostTower = true;
      return news;
    }
    case ItemUnlockType::LanternUpgrade: {
      const bool news = !pd.CanUpgradeLantern;
      pd.CanUpgradeLantern = true;
      return news;
    }
    case ItemUnlockType::EnergyUpgradeCode:
      // The accepted range includes StartUpgradeCodeLimit and excludes EndUpgradeCode.
      if (id < PDEnergyPack::StartUpgradeCodeLimit || id >= PDEnergyPack::EndUpgradeCode) {
        return false;
      }
      if (!pd.Energy.AddRewardCode(id)) {
        return false;
      }
      // The limit and rate are worked out again only after a code was accepted; a refused one
      // returns before this.
      pd.Energy.CalculateEnergyLimitAndRate();
      return true;
    default:
      return false;
  }
}

// A player with one slot and one lantern gets that lantern equipped in the slot.
void LE_ItemUnlock::AutoSlotFirstLantern(PDPack& pd) {
  int32_t lanternId = -1;
  // AvailableLantern returns the count and also fills lanternId, which is used below. Both the
  // slot and the lantern unlock call this method, so the pair is equipped whichever of them comes
  // first.
  if (pd.Slot.SlotCount() != 1 || pd.Lantern.AvailableLantern(lanternId) != 1) {
    return;
  }
  PDSlotItem* slot = nullptr;
  for (PDSlotItem& s : pd.Slot.SlotList) {
    if (!s.IsHidden) {
      slot = &s;
      break;
    }
  }
  // A slot that already holds a lantern keeps it; -1 marks an empty one.
  if (!slot || slot->LanternId != -1) {
    return;
  }
  if (PDGDLanternItem* lantern = pd.Lantern.GetLantern(lanternId, false); lantern && lantern->pdData) {
    lantern->pdData->IsNew = false;
  }
  slot->LanternId = lanternId;
  pd.Slot.ValidateSlotCount();
  WeaponSystem* weapons = HasRunner() ? Runner().Host().GetWeaponSystem() : nullptr;
  if (!weapons) {
    return;
  }
  WeaponSystem::Slots ids{-1, -1, -1, -1, -1};
  pd.Slot.GetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
  // Passes the new slot contents to the weapon system, which otherwise would not hear of the
  // change made in pd. The lookup returns null for an id without a lantern.
  weapons->InitFromSlots(ids, [&pd](int32_t lid) -> const GDLanternItem* {
    PDGDLanternItem* l = pd.Lantern.GetLantern(lid, false);
    return l ? &l->gdActive : nullptr;
  });
  weapons->CalculateLanternCombo();
}

}  // namespace ug
