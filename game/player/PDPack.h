#pragma once
// The player's progress, the root of the save file: currencies, levels played and
// their best results, towers, creatures and lanterns met, the lantern slots, energy,
// the daily reward state and the flags that reveal parts of the menu.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDCollection.h"
#include "game/player/PDDailyRewardPack.h"
#include "game/player/PDEnergyPack.h"
#include "game/player/PDLantern.h"
#include "game/player/PDLevel.h"
#include "game/player/PDSlotPack.h"
#include "game/player/PDTypes.h"
#include "game/player/ProtectedInt.h"

namespace ug {

// What player data asks of the rest of the game: table records and the ad service.
// The default reads GDManager::instance and the ad manager at each call.
struct PDCatalogue {
  std::function<const GDLevelPack*(int32_t)> levelPack;
  std::function<const GDLanternItem*(int32_t)> lanternItem;
  std::function<bool()> canShowRewardAds;
  static PDCatalogue FromGDManager();
};

struct PDPack {
  static constexpr const char* ClassName = "PDPack";
  static constexpr int32_t BuildVersion = 101;
  static constexpr int32_t DurationToNextInterstitialAd = 300;

  int32_t Version = BuildVersion;
  ProtectedInt Gold;
  ProtectedInt Paper;
  ProtectedInt SlotCount;
  bool CanBoostTower = false;
  bool CanUpgradeLantern = false;
  int64_t LastSaveTime = 0;
  PDSlotPack Slot;
  PDTowerPack Tower;
  PDCreaturePack Creature;
  PDLanternPack Lantern;
  PDEnergyPack Energy;
  std::optional<PDDailyRewardPack> DailyReward;
  std::vector<PDLevelPack> LevelPackList;
  std::vector<bool> MenuVisibilityList = std::vector<bool>(static_cast<size_t>(MenuVisibilityType::Last), false);
  bool isQuestAvailable = false;
  bool isChallengeAvailable = false;
  bool hasNewStory = false;
  bool hasNewQuest = false;
  bool hasNewChallenge = false;
  float timeShownInstitialAd = -static_cast<float>(DurationToNextInterstitialAd);

  // Not saved.
  LevelStatusInfo activeLevel;
  std::map<int32_t, size_t> dLevelPack;  // pack id -> index in LevelPackList, rebuilt on every change
  PDCatalogue catalogue = PDCatalogue::FromGDManager();

  // A new player: version 101, no currency, five hidden empty slots, full energy,
  // a daily reward never claimed, every menu flag off.
  static PDPack CreateNew(PDCatalogue catalogue = PDCatalogue::FromGDManager());

  bool UnlockLevelPack(int32_t levelPackId);
  bool UnlockLevelItem(const GDLevelItem& item);
  PDLevelPack* GetLevelPack(int32_t id);
  PDLevelItem* GetLevelItem(int32_t levelPackId, int32_t levelItemId);
  bool RemoveLevelPack(int32_t levelPackId);
  bool RemoveLevelItem(int32_t levelPackId, int32_t levelItemId);
  bool LevelPackLocked(int32_t levelPackId);
  void TouchedLevelItem(int32_t levelPackId, int32_t levelItemId);
  void UpdateLevelPackInfo();
  bool IsQuestAvailable() const { return isQuestAvailable; }
  bool IsChallengeAvailable() const { return isChallengeAvailable; }
  bool HasNewStory() const { return hasNewStory; }
  bool HasNewQuest() const { return hasNewQuest; }
  bool HasNewChallenge() const { return hasNewChallenge; }
  bool IsMenuVisible(MenuVisibilityType type) const;
  void SetMenuVisible(MenuVisibilityType type, bool on);
  bool HasSufficientResourceToUnlock(const GDLanternItem& item) const;
  bool UnlockWithResouce(PDGDLanternItem& item);
  // Opens a level (records of the table must outlive the visit: pass GDManager's).
  void SetActiveLevel(const GDLevelPack& pack, const GDLevelItem& item);
  LevelStatusInfo& GetActiveLevel() { return activeLevel; }
  bool CanShowRewardAds() const;
  void UpdateHash();
  bool VerifyData();
  void InitialiseFromLoad();
  // Brings every id, count, level, time and amount of a loaded save into the range the
  // game produces (records with impossible ids are dropped), logging each change.
  // Returns the number of changes.
  int ClampLoadedValues();

  // Refills energy to the limit for gold (GoldRequiredForTopup). The level's refill needs
  // gold >= price; the main menu's needs gold > price (strictlyMore). The recharge clock
  // does not move. False (nothing changes) when the gold does not suffice.
  bool TopupEnergyWithGold(bool strictlyMore);

  // Pays the schedule's item due now and advances the claim state. False (nothing
  // changes) when no claim is possible now or the schedule is used up.
  bool ClaimDailyReward(const GDDailyRewardPack& schedule);

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("Gold", Gold);
    v("Paper", Paper);
    v("SlotCount", SlotCount);
    v("CanBoostTower", CanBoostTower);
    v("CanUpgradeLantern", CanUpgradeLantern);
    v("LastSaveTime", LastSaveTime);
    v("Slot", Slot);
    v("Tower", Tower);
    v("Creature", Creature);
    v("Lantern", Lantern);
    v("Energy", Energy);
    v("DailyReward", DailyReward);
    v("LevelPackList", LevelPackList);
    v("MenuVisibilityList", MenuVisibilityList);
    v("isQuestAvailable", isQuestAvailable);
    v("isChallengeAvailable", isChallengeAvailable);
    v("hasNewStory", hasNewStory);
    v("hasNewQuest", hasNewQuest);
    v("hasNewChallenge", hasNewChallenge);
    v("timeShownInstitialAd", timeShownInstitialAd);
  }

 private:
  PDLevelPack& FindOrCreatePack(int32_t levelPackId);
  void ListsChanged();
};

}  // namespace ug
