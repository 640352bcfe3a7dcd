#pragma once
// The static, read-only game content: tower, creature, lantern and combination
// tables, the level packs, the daily reward schedule and the end-of-level chance
// table, with the id lookups the rest of the game asks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GDCreature.h"
#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDRandomChancePack.h"
#include "game/data/GDRemoteStrings.h"
#include "game/data/GDTower.h"

namespace ug {

class GDManager {
 public:
  // The one manager. Create makes it; a second call logs
  // "You can't Initialise GDManager twice!!" and returns null, leaving the first.
  static GDManager* instance;
  static std::unique_ptr<GDManager> Create(GDRemoteStringGetter remote = GDDefaultRemoteStrings());
  ~GDManager();
  GDManager(const GDManager&) = delete;
  GDManager& operator=(const GDManager&) = delete;

  // Package locations ("jar:file://<package>!/assets/..."), from the package folder
  // in force at the call.
  static std::string towerFile();
  static std::string creatureFile();
  static std::string lanternFile();
  static std::string comboFile();
  static std::string storyFile();
  static std::string levelPackFolder();
  static constexpr const char* RE_QuestFile = "lp2\\d{3}.bin$";
  static constexpr const char* RE_ChallegeFile = "lp3\\d{3}.bin$";
  static constexpr const char* QuestFiles[] = {"Level/lp2000.bin"};
  static constexpr const char* ChallengeFiles[] = {"Level/lp3000.bin", "Level/lp3001.bin", "Level/lp3002.bin"};
  static constexpr const char* RemoteKeySchedule = "DRwdPS";

  // Loads every table and pack; true only when every file loaded. A digest
  // mismatch in a table file or the story pack sets the tamper flag.
  bool Load();
  void SetRemoteStrings(GDRemoteStringGetter remote) { remote_ = std::move(remote); }

  const GDTowerPack& GetTowerPack() const { return towerPack; }
  const GDCreaturePack& GetCreaturePack() const { return creaturePack; }
  const GDLanternPack& GetLanternPack() const { return lanternPack; }
  const GDLanternComboPack& GetComboPack() const { return comboPack; }
  const GDLevelPack& GetStoryLevelPack() const { return storyPack; }
  const std::vector<GDLevelPack>& GetQuestList() const { return questList; }
  const std::vector<GDLevelPack>& GetChallengeList() const { return challengeList; }
  GDRandomChancePack& GetRandomChancePack() { return *randomChancePack; }
  const std::vector<int32_t>& GetBaseTowerList() const { return baseTowerList; }
  const std::vector<const GDLanternComboItem*>& Get2ComboList() const { return l2Combo; }
  const std::vector<const GDLanternComboItem*>& Get3ComboList() const { return l3Combo; }
  const std::vector<const GDLanternComboItem*>& Get4ComboList() const { return l4Combo; }
  const std::vector<const GDLanternComboItem*>& Get5ComboList() const { return l5Combo; }

  // Null (and a logged error) for an unknown pack id.
  const GDLevelPack* GetLevelPack(int32_t id) const;
  const GDTowerItem* GetTowerById(int32_t id) const;
  const GDCreatureItem* GetCreatureById(int32_t id) const;
  const GDLanternItem* GetLanternItemById(int32_t id) const;
  const GDLanternComboItem* GetComboById(int32_t id) const;
  // The first combination whose first three slots equal the ids sorted ascending.
  const GDLanternComboItem* GetLanternComboItem(int32_t id1, int32_t id2, int32_t id3) const;
  const GDLevelItem* GetLevelById(int32_t levelPackId, int32_t levelItemId) const;
  // The level after `item` in its pack, or null for the last.
  const GDLevelItem* GetNextLevel(const GDLevelItem& item) const;

  static LevelType GetLevelType(int32_t parentId);
  static LevelType GetLevelType(const GDLevelPack& pack) { return GetLevelType(pack.Id); }
  static LevelType GetLevelType(const GDLevelItem& item) { return GetLevelType(item.ParentId); }

  const GDDailyRewardPack* GetDailyRewardPack(int32_t dayClaimed) const;
  bool HasBeenHeeecked() const { return heeecked; }

  // Loaded roots.
  GDTowerPack towerPack;
  GDCreaturePack creaturePack;
  GDLanternPack lanternPack;
  GDLanternComboPack comboPack;
  GDLevelPack storyPack;
  std::unique_ptr<GDDailyRewardPack> dailyRewardPack1;
  std::unique_ptr<GDDailyRewardPack> dailyRewardPack2;  // optional second schedule; nothing fills it
  std::unique_ptr<GDRandomChancePack> randomChancePack;
  std::vector<GDLevelPack> questList;
  std::vector<GDLevelPack> challengeList;

  // Lookups into the roots above.
  std::map<int32_t, const GDTowerItem*> dTower;
  std::map<int32_t, const GDCreatureItem*> dCreature;
  std::map<int32_t, const GDLanternItem*> dLantern;
  std::map<int32_t, const GDLanternComboItem*> dCombo;
  std::map<int32_t, const GDLevelPack*> dLevelPack;
  std::vector<const GDLanternComboItem*> l5Combo, l4Combo, l3Combo, l2Combo;
  std::vector<int32_t> baseTowerList;
  bool heeecked = false;

 private:
  explicit GDManager(GDRemoteStringGetter remote);
  void BuildLookups();
  void LoadDailyRewardSchedule();

  GDRemoteStringGetter remote_;
};

}  // namespace ug
