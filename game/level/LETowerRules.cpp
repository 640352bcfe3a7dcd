/*
 * Decides which tower menu actions a placement spot allows and carries them out, moving mana
 * through the runner. Init derives the button mask and the per-tower cache from the player's
 * records. An action then passes through a chain: an offer fills in record, price and verdict,
 * Admit adds the collider and mana tests, the action's Check adds its own conditions, and the
 * command runs that Check before it touches the spot. Init clears the mask and cache, so anything
 * made available earlier is lost unless the player's records hold it.
 */
#include "game/level/LETowerRules.h"

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/data/GDTypes.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/player/PDManager.h"

namespace ug {

namespace TowerMenuButtonBit {

// Only the five base towers have a build button; any other id, such as an upgraded level, gives 0,
// which OfferBuild reports as UnknownTower.
int32_t ForBaseTower(int32_t towerId) {
  switch (towerId) {
    case HardedBaseTowerCode::Peashooter:
      return Peashooter;
    case HardedBaseTowerCode::Slow:
      return Slow;
    case HardedBaseTowerCode::Cannon:
      return Cannon;
    case HardedBaseTowerCode::Poison:
      return Poison;
    case HardedBaseTowerCode::Chain:
      return Chain;
    default:
      return 0;
  }
}

int32_t BaseTowerFor(int32_t bit) {
  switch (bit) {
    case Peashooter:
      return HardedBaseTowerCode::Peashooter;
    case Slow:
      return HardedBaseTowerCode::Slow;
    case Cannon:
      return HardedBaseTowerCode::Cannon;
    case Poison:
      return HardedBaseTowerCode::Poison;
    case Chain:
      return HardedBaseTowerCode::Chain;
    // Offer relies on this 0 to tell the other buttons from the build buttons.
    default:
      return 0;
  }
}

}  // namespace TowerMenuButtonBit

const char* ToString(TowerActionCheck check) {
  switch (check) {
    case TowerActionCheck::Ok:
      return "Ok";
    case TowerActionCheck::NoSpot:
      return "NoSpot";
    case TowerActionCheck::NotEmpty:
      return "NotEmpty";
    case TowerActionCheck::NotReady:
      return "NotReady";
    case TowerActionCheck::Masked:
      return "Masked";
    case TowerActionCheck::MoveHereOnly:
      return "MoveHereOnly";
    case TowerActionCheck::UnknownTower:
      return "UnknownTower";
    case TowerActionCheck::NotUpgradable:
      return "NotUpgradable";
    case TowerActionCheck::NoBoost:
      return "NoBoost";
    case TowerActionCheck::NotEnoughMana:
      return "NotEnoughMana";
    case TowerActionCheck::NoAvatar:
      return "NoAvatar";
    case TowerActionCheck::AvatarHere:
      return "AvatarHere";
    case TowerActionCheck::NoFreeTower:
      return "NoFreeTower";
  }
  return "?";
}

// ---------------------------------------------------------------- availability

void LETowerRules::Init(PDManager* pd, bool hasAvatar, bool manaBoost) {
  // The include and exclude masks are left alone; SetTowerdMask is what changes those.
  TowerButtonMask = 0;
  for (int32_t bit : {TowerMenuButtonBit::Peashooter, TowerMenuButtonBit::Slow, TowerMenuButtonBit::Cannon,
                      TowerMenuButtonBit::Poison, TowerMenuButtonBit::Chain}) {
    const int32_t id = TowerMenuButtonBit::BaseTowerFor(bit);
    const PDTowerItem* owned = pd ? pd->GetData().Tower.GetTower(id, false) : nullptr;
    if (owned && !owned->IsHidden) {
      TowerButtonMask |= bit;
    }
  }
  if (hasAvatar) {
    TowerButtonMask |= TowerMenuButtonBit::MoveHere;
  }
  if (hasAvatar && manaBoost) {
    TowerButtonMask |= TowerMenuButtonBit::Boost;
  }

  TowerUpgradeBoostCache.clear();
  TowerUpgradeBoostCache.reserve(TowerRoom);
  if (pd) {
    PDTowerPack& towers = pd->GetData().Tower;
    for (const PDTowerItem& t : towers.DataList) {
      TowerUpgradeBoostInfo info;
      info.Id = t.Id;
      info.CanBoost = hasAvatar && manaBoost;
      // The next level of a tower has the next id. If the player has 201 and 202 but not 203, then
      // 201 can be upgraded and 202 cannot.
      info.HasNextUpgrade = towers.GetTower(t.Id + 1, false) != nullptr;
      TowerUpgradeBoostCache[t.Id] = info;
    }
  }
}

void LETowerRules::SetTowerdMask(int32_t incMask, int32_t excMask) {
  TowerButtonIncludeMask = incMask;
  TowerButtonExcludeMask = excMask;
}

void LETowerRules::MakeTowerAvailable(int32_t towerId) {
  // A tower already in the cache keeps its entry and its flags, so repeated unlocks change
  // nothing.
  if (TowerUpgradeBoostCache.count(towerId)) {
    return;
  }
  PDManager* pd = runner_.Host().GetPDManager();
  TowerUpgradeBoostInfo info;
  info.Id = towerId;
  info.CanBoost = pd && pd->GetData().CanBoostTower;
  TowerUpgradeBoostCache[towerId] = info;
  const GDTowerItem* wd = TowerRecord(towerId);
  // Without a game data record the level is taken from the last two digits of the id: 203 is level
  // 3.
  const int32_t level = wd ? wd->Level : towerId % 100;
  // A higher level opens the upgrade on the level below it, if that one is cached; a level 1 tower
  // opens its build button instead.
  if (level != 1) {
    auto prev = TowerUpgradeBoostCache.find(towerId - 1);
    if (prev != TowerUpgradeBoostCache.end()) {
      prev->second.HasNextUpgrade = true;
    }
  } else {
    TowerButtonMask |= TowerMenuButtonBit::ForBaseTower(towerId);
  }
}

void LETowerRules::EnableManaBoostForAllTower(bool b) {
  // Covers only towers cached at this moment, and the Boost bit must also be in the effective mask
  // before a boost is offered.
  for (auto& [id, info] : TowerUpgradeBoostCache) {
    info.CanBoost = b;
  }
}

int32_t LETowerRules::EffectiveMask() const {
  // Exclusion wins over both other masks: buttons 0011, include 0100 and exclude 0001 give 0110.
  return (TowerButtonMask | TowerButtonIncludeMask) & ~TowerButtonExcludeMask;
}

int32_t LETowerRules::BuildMenuMask(const LESpotHooks* spot) const {
  const int32_t mask = EffectiveMask();
  // A spot with a move-here challenge hides all build buttons and keeps the move button, provided
  // the effective mask allows that.
  return spot && spot->HasMoveHere() ? (mask & TowerMenuButtonBit::MoveHere) : mask;
}

// Null when the tower is not cached. The pointer leads into the map that Init clears, so it is for
// immediate use only.
const TowerUpgradeBoostInfo* LETowerRules::CacheEntry(int32_t towerId) const {
  auto it = TowerUpgradeBoostCache.find(towerId);
  return it == TowerUpgradeBoostCache.end() ? nullptr : &it->second;
}

const GDTowerItem* LETowerRules::UpgradeData(int32_t towerId) const {
  const TowerUpgradeBoostInfo* info = CacheEntry(towerId);
  if (!info || !info->HasNextUpgrade) {
    return nullptr;
  }
  // A player record for a level the game data does not have offers nothing.
  return TowerRecord(towerId + 1);
}

bool LETowerRules::BoostOffered(int32_t towerId) const {
  const TowerUpgradeBoostInfo* info = CacheEntry(towerId);
  // Needs the button in the mask as well as the tower's own flag; an uncached tower is never
  // offered a boost.
  return (EffectiveMask() & TowerMenuButtonBit::Boost) != 0 && info && info->CanBoost;
}

// With a multiplier of 0.5, a cost of 25 gives 12.5 and becomes 12, while 27 gives 13.5 and
// becomes 14. Offers, charges and displayed prices all use this one method, so they agree.
float LETowerRules::BoostCost(const GDTowerItem& wd) {
  // nearbyint rounds halves to even under the default rounding mode.
  return std::nearbyint(wd.Cost * wd.BoostCostMultiplier);
}

const GDManager* LETowerRules::Data() const {
  return runner_.Host().GetGDManager();
}

const GDTowerItem* LETowerRules::TowerRecord(int32_t towerId) const {
  const GDManager* gd = Data();
  return gd ? gd->GetTowerById(towerId) : nullptr;
}

// ---------------------------------------------------------------- offers

TowerOffer LETowerRules::OfferBuild(const LESpotHooks* spot, int32_t towerId) const {
  TowerOffer o;
  const int32_t bit = TowerMenuButtonBit::ForBaseTower(towerId);
  // Record and price are filled in before the tests, so a refused offer still carries them. The
  // first test that fails sets the verdict.
  o.record = TowerRecord(towerId);
  o.cost = o.record ? o.record->Cost : 0.0f;
  o.charged = true;
  if (!spot) {
    o.check = TowerActionCheck::NoSpot;
  } else if (!spot->IsEmpty()) {
    o.check = TowerActionCheck::NotEmpty;
  } else if (!bit) {
    o.check = TowerActionCheck::UnknownTower;
  } else if (!(BuildMenuMask(spot) & bit)) {
    // MoveHereOnly means the button is allowed in the level but this spot's challenge blocks it;
    // Masked means it is not allowed at all.
    o.check = spot->HasMoveHere() && (EffectiveMask() & bit) ? TowerActionCheck::MoveHereOnly
                                                             : TowerActionCheck::Masked;
  } else if (!o.record) {
    // A build button whose tower the game data lacks cannot be offered.
    o.check = TowerActionCheck::UnknownTower;
  } else {
    o.check = TowerActionCheck::Ok;
  }
  return o;
}

TowerOffer LETowerRules::Offer(const LESpotHooks* spot, int32_t buttonBit) const {
  // A build button converts to a tower id and is settled by OfferBuild; 0 falls through to the
  // other actions.
  if (const int32_t towerId = TowerMenuButtonBit::BaseTowerFor(buttonBit)) {
    return OfferBuild(spot, towerId);
  }
  TowerOffer o;
  if (!spot) {
    o.check = TowerActionCheck::NoSpot;
    return o;
  }
  if (buttonBit == TowerMenuButtonBit::MoveHere) {
    if (!spot->IsEmpty()) {
      o.check = TowerActionCheck::NotEmpty;
    } else if (!(BuildMenuMask(spot) & TowerMenuButtonBit::MoveHere)) {
      o.check = TowerActionCheck::Masked;
    } else {
      o.check = TowerActionCheck::Ok;
    }
    return o;
  }
  // Upgrade, boost and sell act on a standing tower that is not busy.
  const GDTowerItem* wd = spot->IsReady() ? spot->GetTowerData() : nullptr;
  if (!wd) {
    o.check = TowerActionCheck::NotReady;
    return o;
  }
  switch (buttonBit) {
    case TowerMenuButtonBit::Upgrade:
      o.record = UpgradeData(wd->Id);
      // When there is no further upgrade the cost is 0, so look at the verdict before using it.
      o.cost = o.record ? o.record->Cost : 0.0f;
      o.charged = true;
      o.check = o.record ? TowerActionCheck::Ok : TowerActionCheck::NotUpgradable;
      break;
    case TowerMenuButtonBit::Boost:
      o.record = wd;
      o.cost = BoostCost(*wd);
      o.charged = true;
      o.check = BoostOffered(wd->Id) ? TowerActionCheck::Ok : TowerActionCheck::NoBoost;
      break;
    case TowerMenuButtonBit::Sell:
      o.record = wd;
      // For a sale the cost field holds the refund. Unlike the paid actions it does not set
      // charged, which is what makes Admit compare the mana.
      o.cost = wd->Sell;
      o.check = TowerActionCheck::Ok;
      break;
    default:
      o.check = TowerActionCheck::Masked;
      break;
  }
  return o;
}

// ---------------------------------------------------------------- checks

float LETowerRules::GetMana() const {
  return runner_.SpiritMana();
}

// The collider is tested before the offer's own verdict, so a spot whose collider is disabled
// reports AvatarHere even if the offer was refused for another reason.
TowerActionCheck LETowerRules::Admit(const LESpotHooks* spot, const TowerOffer& offer) const {
  if (!spot) {
    return TowerActionCheck::NoSpot;
  }
  // The spot the avatar stands on cannot be tapped, so its menu never opens.
  if (const engine::Collider* c = spot->GetCollider(); c && !c->enabled()) {
    return TowerActionCheck::AvatarHere;
  }
  if (offer.check != TowerActionCheck::Ok) {
    return offer.check;
  }
  // Mana equal to the price is enough: 50 mana pays for a cost of 50.
  if (offer.charged && GetMana() < offer.cost) {
    return TowerActionCheck::NotEnoughMana;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LETowerRules::CheckBuild(const LESpotHooks* spot, int32_t towerId) const {
  const TowerOffer offer = OfferBuild(spot, towerId);
  if (const TowerActionCheck check = Admit(spot, offer); check != TowerActionCheck::Ok) {
    return check;
  }
  const LEPoolHooks* pool = runner_.lemPool;
  // The record cannot be null here, since OfferBuild gives Ok only with a record and Admit passes
  // nothing else.
  if (!pool || !pool->HasFreeTower(offer.record->PrefabKey)) {
    return TowerActionCheck::NoFreeTower;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LETowerRules::CheckUpgrade(const LESpotHooks* spot) const {
  return Admit(spot, Offer(spot, TowerMenuButtonBit::Upgrade));
}

TowerActionCheck LETowerRules::CheckBoost(const LESpotHooks* spot) const {
  return Admit(spot, Offer(spot, TowerMenuButtonBit::Boost));
}

TowerActionCheck LETowerRules::CheckSell(const LESpotHooks* spot) const {
  return Admit(spot, Offer(spot, TowerMenuButtonBit::Sell));
}

TowerActionCheck LETowerRules::CheckMoveHere(const LESpotHooks* spot) const {
  const TowerActionCheck check = Admit(spot, Offer(spot, TowerMenuButtonBit::MoveHere));
  if (check != TowerActionCheck::Ok) {
    return check;
  }
  const LEAvatarHooks* avatar = runner_.avatarService;
  if (!avatar) {
    return TowerActionCheck::NoAvatar;
  }
  // Catches the avatar's current spot even when its collider is enabled and Admit let it through.
  if (avatar->GetCurrentTowerPlacement() == spot) {
    return TowerActionCheck::AvatarHere;
  }
  return TowerActionCheck::Ok;
}

// ---------------------------------------------------------------- commands

bool LETowerRules::BuildTower(LESpotHooks* spot, int32_t towerId) {
  if (CheckBuild(spot, towerId) != TowerActionCheck::Ok) {
    return false;
  }
  // CheckBuild has just confirmed that the record exists, so it can be dereferenced.
  const GDTowerItem& wd = *TowerRecord(towerId);
  // Taking the tower can still fail after the check; mana is charged only once the tower stands.
  if (!spot->BuildFromPool(wd)) {
    return false;
  }
  runner_.AddMana(-wd.Cost);
  return true;
}

bool LETowerRules::UpgradeTower(LESpotHooks* spot) {
  if (CheckUpgrade(spot) != TowerActionCheck::Ok) {
    return false;
  }
  // The next level has to be looked up before the upgrade. Afterwards the spot may report the new
  // tower, and the lookup would charge for the level after it.
  const GDTowerItem& next = *UpgradeData(spot->GetTowerData()->Id);
  spot->UpgradeTower(next);
  runner_.AddMana(-next.Cost);
  return true;
}

bool LETowerRules::BoostTower(LESpotHooks* spot) {
  if (CheckBoost(spot) != TowerActionCheck::Ok) {
    return false;
  }
  // The price is worked out from the tower as it is before the boost, matching the price that was
  // checked.
  const float cost = BoostCost(*spot->GetTowerData());
  spot->BoostTower();
  runner_.AddMana(-cost);
  return true;
}

bool LETowerRules::SellTower(LESpotHooks* spot) {
  if (CheckSell(spot) != TowerActionCheck::Ok) {
    return false;
  }
  // Read before the sale, because the spot may no longer have tower data afterwards.
  const float refund = spot->GetTowerData()->Sell;
  spot->SellTower();
  runner_.AddMana(refund);
  return true;
}

bool LETowerRules::MoveAvatarHere(LESpotHooks* spot) {
  if (CheckMoveHere(spot) != TowerActionCheck::Ok) {
    return false;
  }
  // Marks the move only after every check has passed, so a refused request does not count as one.
  runner_.MarkAvatarAsMoved();
  SendAvatarTo(spot);
  return true;
}

// Makes no checks beyond null, so player requests should go through MoveAvatarHere, which applies
// the rules first.
void LETowerRules::SendAvatarTo(LESpotHooks* spot) {
  LEAvatarHooks* avatar = runner_.avatarService;
  if (!spot || !avatar) {
    return;
  }
  // The old spot is released before the new one is taken. If she is already heading for or
  // standing on this spot it is not released, which avoids freeing and retaking it.
  if (LESpotHooks* current = avatar->GetCurrentTowerPlacement(); current && current != spot) {
    current->OccupiedByAvatar(false);
  }
  spot->OccupiedByAvatar(true);
  avatar->GotoTowerPlacement(spot);
}

// ---------------------------------------------------------------- prices

float LETowerRules::GetBuildCost(int32_t towerId) const {
  const GDTowerItem* wd = TowerRecord(towerId);
  return wd ? wd->Cost : -1.0f;
}

// Looks only at the tower and its cached upgrade, not at mana, masks or whether the spot is ready.
// A price can therefore be returned while CheckUpgrade refuses the action.
float LETowerRules::GetUpgradeCost(const LESpotHooks* spot) const {
  const GDTowerItem* wd = spot ? spot->GetTowerData() : nullptr;
  const GDTowerItem* next = wd ? UpgradeData(wd->Id) : nullptr;
  return next ? next->Cost : -1.0f;
}

// Gives a price for any standing tower, even one whose boost is not offered; BoostOffered decides
// that.
float LETowerRules::GetBoostCost(const LESpotHooks* spot) const {
  const GDTowerItem* wd = spot ? spot->GetTowerData() : nullptr;
  return wd ? BoostCost(*wd) : -1.0f;
}

float LETowerRules::GetSellRefund(const LESpotHooks* spot) const {
  const GDTowerItem* wd = spot ? spot->GetTowerData() : nullptr;
  return wd ? wd->Sell : -1.0f;
}

}  // namespace ug
