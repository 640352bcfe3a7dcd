#pragma once
// The tower rules of a level, once: what the tower menu offers on a spot, whether a
// player may build, upgrade, boost, sell or send the avatar there now (and why not),
// and the commands that do it and charge or refund the mana. The tower menu shows
// what the offers say; its confirming taps, the replay driver, the scripted player
// and the keyboard all run the same commands, so every tower action of a level goes
// through BuildTower, UpgradeTower, BoostTower, SellTower and MoveAvatarHere here.
//
// The runner owns one (LEManager::TowerRules()). Its availability (the build mask
// from the player's towers, the level's include and exclude masks, the upgrade and
// boost cache per tower id) is set up with the level and changed by the level's
// events.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ug {

class LEManager;
class LESpotHooks;
class GDManager;
class PDManager;
struct GDTowerItem;

// Bits of the tower menu's button mask; the same values form the include and exclude
// masks of the level scripts.
namespace TowerMenuButtonBit {
inline constexpr int32_t MoveHere = 2;
inline constexpr int32_t Upgrade = 4;
inline constexpr int32_t Sell = 8;
inline constexpr int32_t Boost = 16;
inline constexpr int32_t Peashooter = 1024;
inline constexpr int32_t Slow = 2048;
inline constexpr int32_t Cannon = 4096;
inline constexpr int32_t Poison = 8192;
inline constexpr int32_t Chain = 16384;
// The build bit of a level-1 tower id, 0 for any other id.
int32_t ForBaseTower(int32_t towerId);
// The level-1 tower id built by a build bit, 0 for any other bit.
int32_t BaseTowerFor(int32_t bit);
}  // namespace TowerMenuButtonBit

// Why a tower action is offered or not (Ok: offered and affordable).
enum class TowerActionCheck : int32_t {
  Ok = 0,
  NoSpot,         // no placement given
  NotEmpty,       // building needs an empty spot
  NotReady,       // the spot is busy (building, upgrading, selling) or empty
  Masked,         // the button's bit is not in the effective mask
  MoveHereOnly,   // the spot is a move-here target: only move-here is offered
  UnknownTower,   // no such tower record in the game data
  NotUpgradable,  // the player has no next level of this tower (or it is the last)
  NoBoost,        // boosting is not enabled for this tower
  NotEnoughMana,
  NoAvatar,
  AvatarHere,   // the avatar stands on (or walks to) this spot already
  NoFreeTower,  // the level's tower pool has none of this kind left
};
const char* ToString(TowerActionCheck check);

struct TowerUpgradeBoostInfo {
  int32_t Id = 0;
  bool HasNextUpgrade = false;
  bool CanBoost = false;
};

// The upgrade and boost state by tower id, in id order: a sorted list with room made at
// the level's set-up, so a tower made available in play allocates nothing.
class TowerInfoTable {
 public:
  using Entry = std::pair<int32_t, TowerUpgradeBoostInfo>;
  using iterator = std::vector<Entry>::iterator;
  using const_iterator = std::vector<Entry>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator find(int32_t id) {
    auto it = LowerBound(id);
    return it != entries_.end() && it->first == id ? it : entries_.end();
  }
  const_iterator find(int32_t id) const { return const_cast<TowerInfoTable*>(this)->find(id); }
  size_t count(int32_t id) const { return find(id) != end() ? 1 : 0; }
  size_t size() const { return entries_.size(); }
  // The entry of `id`, added in its place (default state) when missing.
  TowerUpgradeBoostInfo& operator[](int32_t id) {
    auto it = LowerBound(id);
    if (it == entries_.end() || it->first != id) {
      it = entries_.insert(it, Entry{id, TowerUpgradeBoostInfo{}});
    }
    return it->second;
  }
  void clear() { entries_.clear(); }
  void reserve(size_t n) { entries_.reserve(n); }

 private:
  iterator LowerBound(int32_t id) {
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const Entry& e, int32_t key) { return e.first < key; });
  }
  std::vector<Entry> entries_;
};

// What the menu offers for one of its buttons on a spot: shown when `check` is Ok.
// `record` is the tower data the action uses (the tower to build, the next level, the
// standing tower) and `cost` its price or, for selling, its refund; `charged` says
// whether the mana must pay `cost` (a shown charged button is enabled only then).
struct TowerOffer {
  TowerActionCheck check = TowerActionCheck::Masked;
  const GDTowerItem* record = nullptr;
  float cost = 0;
  bool charged = false;
};

class LETowerRules {
 public:
  explicit LETowerRules(LEManager& runner) : runner_(runner) {}
  LETowerRules(const LETowerRules&) = delete;
  LETowerRules& operator=(const LETowerRules&) = delete;

  // ---- availability ----
  // Level set-up: the build bits of the level-1 towers the player owns and shows,
  // MoveHere with the avatar, Boost with the avatar and the lanterns' mana boost; one
  // cache entry per player tower.
  void Init(PDManager* pd, bool hasAvatar, bool manaBoost);
  void SetTowerdMask(int32_t incMask, int32_t excMask);
  // An in-level tower unlock: a new cache entry (boost as the player's CanBoostTower);
  // a level-1 tower adds its build bit, a higher level makes the previous upgradable.
  void MakeTowerAvailable(int32_t towerId);
  void EnableManaBoostForAllTower(bool b);

  // (TowerButtonMask | include) without the exclude bits.
  int32_t EffectiveMask() const;
  // The build-menu mask for a spot: the effective mask, or only its MoveHere bit on
  // a spot marked as the move-here target.
  int32_t BuildMenuMask(const LESpotHooks* spot) const;
  const TowerUpgradeBoostInfo* CacheEntry(int32_t towerId) const;
  // The record an upgrade of this tower leads to, or null when none is offered.
  const GDTowerItem* UpgradeData(int32_t towerId) const;
  // Boost offered for this tower: the Boost bit in force and the cache allows it.
  bool BoostOffered(int32_t towerId) const;
  // Boost price: Cost x BoostCostMultiplier rounded to the nearest whole number,
  // halves to even.
  static float BoostCost(const GDTowerItem& wd);

  // ---- what the menu offers on a spot (before mana and taps) ----
  // By the menu's button bit (the five build bits, MoveHere, Upgrade, Boost, Sell).
  TowerOffer Offer(const LESpotHooks* spot, int32_t buttonBit) const;

  // ---- can / why not: what a player could do by tapping the spot and confirming ----
  // Refused when the menu would not offer the button, would show it greyed out for
  // want of mana, or the spot cannot be tapped (the avatar stands on it); building
  // also needs a free tower in the pool, moving an avatar elsewhere. towerId is a
  // level-1 tower id (HardedBaseTowerCode).
  TowerActionCheck CheckBuild(const LESpotHooks* spot, int32_t towerId) const;
  TowerActionCheck CheckUpgrade(const LESpotHooks* spot) const;
  TowerActionCheck CheckBoost(const LESpotHooks* spot) const;
  TowerActionCheck CheckSell(const LESpotHooks* spot) const;
  TowerActionCheck CheckMoveHere(const LESpotHooks* spot) const;

  // ---- the commands ----
  // Each runs only when its check says Ok and returns whether it ran (a refusal
  // changes and charges nothing).
  // Build: a tower of the record's PrefabKey from the pool on the spot; mana -= Cost.
  bool BuildTower(LESpotHooks* spot, int32_t towerId);
  // Upgrade to the next level's record; mana -= its Cost.
  bool UpgradeTower(LESpotHooks* spot);
  // One boost of the standing tower; mana -= BoostCost.
  bool BoostTower(LESpotHooks* spot);
  // Selling starts; mana += the record's Sell at once.
  bool SellTower(LESpotHooks* spot);
  // Marks the avatar as moved, releases her current spot (when another), occupies
  // this one and sends her there.
  bool MoveAvatarHere(LESpotHooks* spot);
  // The last step of a move-here without its checks (the move-here level event).
  void SendAvatarTo(LESpotHooks* spot);

  // ---- prices (-1 when there is nothing to price) ----
  float GetBuildCost(int32_t towerId) const;            // the level-1 record's Cost
  float GetUpgradeCost(const LESpotHooks* spot) const;  // the next level's Cost
  float GetBoostCost(const LESpotHooks* spot) const;    // BoostCost of the standing tower
  float GetSellRefund(const LESpotHooks* spot) const;   // the standing tower's Sell
  // The level's SpiritMana.
  float GetMana() const;

  // ---- state ----
  int32_t TowerButtonMask = -1;
  int32_t TowerButtonIncludeMask = 0;
  int32_t TowerButtonExcludeMask = 0;
  // Room for every tower id a level may make available.
  static constexpr size_t TowerRoom = 64;
  TowerInfoTable TowerUpgradeBoostCache;

 private:
  const GDManager* Data() const;
  const GDTowerItem* TowerRecord(int32_t towerId) const;
  TowerOffer OfferBuild(const LESpotHooks* spot, int32_t towerId) const;
  // The offer, then what a tap and the mana ask.
  TowerActionCheck Admit(const LESpotHooks* spot, const TowerOffer& offer) const;

  LEManager& runner_;
};

}  // namespace ug
