#pragma once
// Hands out what a level unlocks. Running applies the in-level effect (a tower on the
// tower menu, mana, boosting, HUD parts, a free tower built on a spot) and finishes
// in the same frame; when the level is won, every unlock event of the script, run or
// not, writes its lasting effect to the player's progress (towers, lanterns, slots,
// level packs, menus, gold, paper, energy upgrades) and, when that is news to the
// player, joins the reward screen's list.
#include <cstdint>

#include "game/data/GDTypes.h"
#include "game/level/LE.h"
#include "game/level/LEHooks.h"

namespace ug {

struct PDPack;

class LE_ItemUnlock : public LE, public LEUnlockHooks {
 public:
  static constexpr int32_t PaperAndGoldPaper = 2800;
  static constexpr int32_t PaperAndGoldGold = 50;

  using LE::LE;
  void Running() override;
  void LevelCompleted(bool hasWon) override;

  ItemUnlockType GetItemType() const override;
  int32_t GetItemId() const override { return theData->GetI(ITEM_Unlock::I_ItemId1); }
  int32_t GetItemValue() const override { return theData->GetI(ITEM_Unlock::I_ItemVal1); }
  // I_ItemId1 for the kinds named by an id, I_ItemVal1 for amounts, -1 otherwise.
  int32_t GetItemIdorValue() const;

  // The lasting effect on a player's progress; true when it goes on the reward list.
  bool ApplyToPlayer(PDPack& pd);

 private:
  void ApplyInLevel();
  void BuildTower();
  void AutoSlotFirstLantern(PDPack& pd);
};

}  // namespace ug
