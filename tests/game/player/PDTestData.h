/*
 * Builds a small set of level packs and lantern items in memory and serves it through the
 * callbacks of a PDCatalogue. The constructor fills both vectors, and Catalogue() wraps them in
 * lambdas that search by id. Those lambdas keep the address of this object and return pointers
 * into its vectors, so it has to stay in place and outlive any catalogue made from it.
 */
#pragma once
// A small table catalogue for player-data tests: a story pack, a quest pack and a few lanterns.
#include <vector>

#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDTypes.h"
#include "game/player/PDPack.h"

namespace ug::pdtest {

struct Tables {
  std::vector<GDLevelPack> packs;
  std::vector<GDLanternItem> lanterns;
  bool adsReady = true;

  Tables() {
    for (int32_t packId : {1000, 2000, 3000}) {
      GDLevelPack p;
      p.Id = packId;
      p.RewardCondition = static_cast<int32_t>(RewardCondition::Star1Plus);
      for (int32_t id = 1; id <= 3; ++id) {
        GDLevelItem l;
        l.ParentId = packId;
        l.Id = id;
        l.EnergyRequired = 10;
        l.RewardCondition = static_cast<int32_t>(RewardCondition::Star2Plus);
        p.levelList.push_back(l);
      }
      packs.push_back(p);
    }
    GDLevelPack empty;
    empty.Id = 2001;  // a pack without levels
    packs.push_back(empty);

    // Only the id, the upgrade rule and the element level differ between lanterns; the combat
    // stats below are shared by all of them.
    auto lantern = [](int32_t id, LanternUpgradeType type, int32_t min, int32_t max, int32_t elementLevel) {
      GDLanternItem l;
      l.Id = id;
      l.UpgradeRequiredType = static_cast<int32_t>(type);
      l.UpgradeMin = min;
      l.UpgradeMax = max;
      l.ElementLevel = elementLevel;
      l.Damage = 2;
      l.DamagePercent = 0.1f;
      l.ReloadPercent = 0.2f;
      l.RangePercent = 0.3f;
      l.PoisonDuration = 4;
      l.PoisonDamage = 5;
      l.SlowDuration = 6;
      l.SlowPercent = 0.4f;
      l.SpecialType = static_cast<int32_t>(LanternSpecialType::ManaRegen);
      l.SpecialCode3 = 7;
      return l;
    };
    lanterns.push_back(lantern(50000101, LanternUpgradeType::Paper, 100, 300, 1));
    // Minimum and maximum are equal here, so the range holds a single value, 20.
    lanterns.push_back(lantern(50000202, LanternUpgradeType::Gold, 20, 20, 2));
    lanterns.push_back(lantern(50000302, LanternUpgradeType::Ads, 3, 10, 3));
    lanterns.push_back(lantern(50000401, LanternUpgradeType::None, 0, 5, 1));
  }

  PDCatalogue Catalogue() const {
    PDCatalogue c;
    c.levelPack = [this](int32_t id) -> const GDLevelPack* {
      for (const auto& p : packs)
        if (p.Id == id) return &p;
      return nullptr;
    };
    c.lanternItem = [this](int32_t id) -> const GDLanternItem* {
      for (const auto& l : lanterns)
        if (l.Id == id) return &l;
      return nullptr;
    };
    // Reads adsReady at call time, so a test can flip it after the catalogue was made.
    c.canShowRewardAds = [this] { return adsReady; };
    return c;
  }

  const GDLevelPack& Pack(int32_t id) const {
    for (const auto& p : packs)
      if (p.Id == id) return p;
    // An unknown id falls back to the first pack, 1000, where the catalogue lookup returns nullptr
    // instead.
    return packs.front();
  }
};

}  // namespace ug::pdtest
