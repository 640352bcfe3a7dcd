#pragma once
// Player-side records of level packs and levels: unlock state and best results.
#include <cstdint>
#include <vector>

namespace ug {

struct PDLevelItem {
  static constexpr const char* ClassName = "PDLevelItem";

  int32_t Id = 0;
  int32_t ParentId = 0;
  bool IsHidden = false;
  bool IsLocked = false;
  bool IsNew = false;
  bool HasCompleted = false;
  int32_t StarsAchieved = 0;
  bool RewardRecieved = false;
  int32_t HiScore = 0;
  float LevelPlaytime = 0;
  int32_t Rank = 0;  // ScoreRanking of the best run
  int32_t LastWaveAnnouncerCount = 0;
  int32_t LastLEventId = 0;
  int32_t GameStarted = 0;
  int32_t GameWon = 0;
  int32_t GameLost = 0;
  int32_t GoldCollected = 0;
  int32_t PaperCollected = 0;
  int32_t TrunkHPLeft = 0;
  // Best results kept from before the current score rules.
  int32_t PrevHiScore = 0;
  float PrevLevelPlaytime = 0;
  int32_t PrevRank = 0;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("ParentId", ParentId);
    v("IsHidden", IsHidden);
    v("IsLocked", IsLocked);
    v("IsNew", IsNew);
    v("HasCompleted", HasCompleted);
    v("StarsAchieved", StarsAchieved);
    v("RewardRecieved", RewardRecieved);
    v("HiScore", HiScore);
    v("LevelPlaytime", LevelPlaytime);
    v("Rank", Rank);
    v("LastWaveAnnouncerCount", LastWaveAnnouncerCount);
    v("LastLEventId", LastLEventId);
    v("GameStarted", GameStarted);
    v("GameWon", GameWon);
    v("GameLost", GameLost);
    v("GoldCollected", GoldCollected);
    v("PaperCollected", PaperCollected);
    v("TrunkHPLeft", TrunkHPLeft);
    v("PrevHiScore", PrevHiScore);
    v("PrevLevelPlaytime", PrevLevelPlaytime);
    v("PrevRank", PrevRank);
  }
  bool operator==(const PDLevelItem&) const = default;
};

struct PDLevelPack {
  static constexpr const char* ClassName = "PDLevelPack";

  int32_t Id = 0;
  bool IsHidden = true;
  bool IsLocked = true;
  bool RewardRecieved = false;
  std::vector<PDLevelItem> DataList;

  // The level's record; with createNew a missing one is appended (visible, unlocked,
  // new). Null when absent and not created. The pointer lives until DataList changes.
  PDLevelItem* GetLevel(int32_t levelId, bool createNew);
  const PDLevelItem* GetLevel(int32_t levelId) const;
  bool AnyLevel(bool (*flag)(const PDLevelItem&)) const;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("IsHidden", IsHidden);
    v("IsLocked", IsLocked);
    v("RewardRecieved", RewardRecieved);
    v("DataList", DataList);
  }
  bool operator==(const PDLevelPack&) const = default;
};

}  // namespace ug
