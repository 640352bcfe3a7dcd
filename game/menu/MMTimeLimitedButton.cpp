/*
 * Counts quick taps on a button and, once there are enough, overwrites parts of the player's
 * progress with a fixed preset. Start decides whether the button can be pressed; OnClick keeps the
 * tap count and calls LetsGo, which applies the preset, sets up the weapons from the slots, saves
 * and reloads the menu in that order.
 */
#include "game/menu/MMTimeLimitedButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/level/WeaponSystem.h"
#include "game/core/GameEngine.h"
#include "game/data/GDManager.h"
#include "game/menu/MainMenu2.h"
#include "game/player/PDManager.h"

namespace ug {

void MMTimeLimitedButton::Start() {
  if (!theButton) theButton = GetComponent<engine::Button>();
  const int64_t now = GameEngine::TimeNowInSec();
  lastTapTime = now;
  // Both ends of the window count. It is tested once, at start, and not followed afterwards.
  if (theButton) theButton->interactable = StartTime <= now && now <= EndTime;
}

void MMTimeLimitedButton::OnClick() {
  const int64_t now = GameEngine::TimeNowInSec();
  const int64_t d = now - lastTapTime;
  if (d < 2) {
    if (++tapCount >= TapCountToUnlock) {
      if (theButton) theButton->interactable = false;
      if (MainMenu2::instance) MainMenu2::instance->PlayConfirm();
      LetsGo();
    }
  } else {
    // A slow tap is not counted and costs one tap per whole second of the pause: 4 taps and a gap
    // of 3 seconds leave 1.
    tapCount = static_cast<int32_t>(std::max<int64_t>(tapCount - d, 0));
  }
  lastTapTime = now;
}

void MMTimeLimitedButton::ApplyPreset(PDPack& pd) {
  for (int32_t id : {1000101, 1000102, 1000201, 1000202}) {
    PDTowerItem* t = pd.Tower.GetTower(id, true);
    t->IsHidden = false;
    t->IsLocked = false;
  }
  for (int32_t id : {3000101, 3000102, 3000201, 3000202, 3000301}) {
    PDCreatureItem* c = pd.Creature.GetCreature(id, true);
    c->IsHidden = false;
    c->IsLocked = false;
  }
  pd.Slot.UnlockedSlotItem(100);
  if (PDGDLanternItem* l = pd.Lantern.GetLantern(50000101, true); l && l->pdData) {
    l->pdData->IsHidden = false;
    l->pdData->IsLocked = false;
    l->pdData->IsNew = true;
    if (l->gdData) l->pdData->UpgradeApplied = l->gdData->UpgradeMin;
  }
  if (PDGDLanternItem* l = pd.Lantern.GetLantern(50020102, true); l && l->pdData) {
    l->pdData->IsHidden = false;
    // This lantern is shown but stays locked, unlike the one above.
    l->pdData->IsLocked = true;
    l->pdData->IsNew = true;
  }
  if (PDSlotItem* slot = pd.Slot.GetSlotItem(100)) {
    slot->LanternId = 50000101;
    slot->IsNew = false;
  }
  pd.Slot.ValidateSlotCount();
  pd.UnlockLevelPack(1000);
  if (PDLevelPack* pack = pd.GetLevelPack(1000)) {
    const GDLevelPack* gd = pd.catalogue.levelPack ? pd.catalogue.levelPack(1000) : nullptr;
    // Without level data four levels with ids 1 to 4 are assumed; a shorter list limits the loop.
    // The first three count as won with 3 stars, the fourth is open and new.
    const size_t count = gd ? gd->levelList.size() : 4;
    for (size_t i = 0; i < 4 && i < count; ++i) {
      const int32_t id = gd ? gd->levelList[i].Id : static_cast<int32_t>(i + 1);
      PDLevelItem* r = pack->GetLevel(id, true);
      r->IsHidden = false;
      r->IsLocked = false;
      if (i < 3) {
        r->IsNew = false;
        r->HasCompleted = true;
        r->GameStarted = 1;
        r->GameWon = 1;
        r->GameLost = 0;
        r->HiScore = 1234;
        r->StarsAchieved = 3;
      } else {
        r->IsNew = true;
        r->HasCompleted = false;
      }
    }
  }
  pd.Energy.Energy = pd.Energy.MaxEnergy;
  pd.Paper.ResetValueTo(3200);
  pd.Gold.ResetValueTo(200);
  for (MenuVisibilityType t : {MenuVisibilityType::Emaki, MenuVisibilityType::Lantern, MenuVisibilityType::PaperAndGold,
                               MenuVisibilityType::Energy, MenuVisibilityType::Store})
    pd.SetMenuVisible(t, true);
}

void MMTimeLimitedButton::LetsGo() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge || !ge->Player()) return;
  PDPack& pd = ge->Player()->GetData();
  ApplyPreset(pd);
  // The slots are read back after the preset has filled slot 100, so the weapons match the new
  // progress.
  WeaponSystem::Slots ids{-1, -1, -1, -1, -1};
  pd.Slot.GetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
  ge->Weapons().InitFromSlots(ids, [&pd](int32_t id) -> const GDLanternItem* {
    PDGDLanternItem* l = pd.Lantern.GetLantern(id, false);
    return l ? &l->gdActive : nullptr;
  });
  ge->Weapons().CalculateLanternCombo();
  ge->Player()->Save();
  presetLoaded = true;
  ge->LoadMainMenu();
}

}  // namespace ug
