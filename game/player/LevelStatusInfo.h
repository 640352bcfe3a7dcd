#pragma once
// The level being played: which level, when this visit started, how often it was tried,
// and the inputs and results of the scoring (score parts, rank, stars).
#include <cstdint>
#include <string>

#include "game/data/GDLevelPack.h"
#include "game/data/GDTypes.h"
#include "game/player/PDLevel.h"

namespace ug {

enum class ScoreRanking : int32_t {
  Rank_NA = 0,
  Rank_040 = 1,
  Rank_060 = 2,
  Rank_080 = 3,
  Rank_100 = 4,
  Rank_125 = 5,
  Rank_150 = 6,
  Rank_175 = 7,
  Rank_200 = 8,
};

struct PDPack;

class LevelStatusInfo {
 public:
  static constexpr int64_t EnergyFreeThresholdSeconds = 15;
  static constexpr int32_t DefaultEnergyRequired = 10;
  enum class Status : int32_t { None = 0, Started = 1, Won = 2, Lost = 3 };

  Status LevelStatus = Status::None;
  // Player-side records point into the save's lists; the save re-points them whenever
  // those lists change (see PDPack). Table records are read-only and stable.
  PDLevelItem* pdLevelItem = nullptr;
  const GDLevelItem* gdLevelItem = nullptr;
  PDLevelPack* pdLevelPack = nullptr;
  const GDLevelPack* gdLevelPack = nullptr;
  LevelType Level = LevelType::None;
  int32_t lastLEId = 0;
  float totalTrunkHP = 0, currTrunkHP = 0;
  int32_t starCount = 0;
  float totalPoint_CreatureHP = 0, totalPoint_CreaturePoint = 0;
  float currPoint_CreatureDMG = 0, currPoint_CreatureHP = 0, currPoint_CreaturePoint = 0;
  float ulaDistance = 0;
  int32_t ulaStopCount = 0;
  float remainingMana = 0;
  float ScoreBase_SSSS = 0, ScoreBase_SSS = 0, ScoreBase_SS = 0, ScoreBase_S = 0, ScoreBase_A = 0,
        ScoreBase_B = 0, ScoreBase_C = 0;
  float ScoreBase = 0, ScoreHP = 0, ScoreBonus = 0;
  float scoreBonusUla = 0, scoreBonusMana = 0;
  ScoreRanking Ranking = ScoreRanking::Rank_NA;
  int64_t firstGameTime = 0, thisGameTime = 0;
  int32_t gameTryCount = 0, gameRetryCount = 0;
  float levelPlaytime = 0;
  std::string anaLevelName;

  // Starts a visit of a level.
  void InitCoreInfo(PDLevelItem* pdli, const GDLevelItem* gdli, PDLevelPack* pdlp, const GDLevelPack* gdlp);
  // Starts an attempt.
  void ResetStats();
  // Score parts, rank and stars from the attempt's inputs.
  void CalculateScore();

  int32_t TotalScore() const { return static_cast<int32_t>(ScoreBase + ScoreBonus + ScoreHP); }
  int32_t GameScore() const { return static_cast<int32_t>(ScoreBase); }
  int32_t HPScore() const { return static_cast<int32_t>(ScoreHP); }
  int32_t BonusScore() const { return static_cast<int32_t>(ScoreBonus); }
  int32_t LevelUId() const { return gdLevelItem ? gdLevelItem->ParentId * 100 + gdLevelItem->Id : -1; }
  const std::string& LevelUName() const { return anaLevelName; }
  int32_t GameTryCount() const { return gameTryCount; }
  int32_t GameRetryCount() const { return gameRetryCount; }
  int32_t IncrementRetryCount() { return ++gameRetryCount; }
  bool IsWithinEnergyFreeThreshold() const;
  // Every call counts as a retry request, also those made only to show the price.
  int32_t RetryEnergyRequirement();
  int32_t RestartEnergyRequirement() { return RetryEnergyRequirement(); }

  bool HasLevelItemBeenRewarded() const { return pdLevelItem && pdLevelItem->RewardRecieved; }
  bool HasLevelPackBeenRewarded() const { return pdLevelPack && pdLevelPack->RewardRecieved; }
  bool HasMetLevelItemRewardCondition() const;
  bool HasMetLevelPackRewardCondition() const;
  static bool CheckLevelItemCompletionCriteria(const GDLevelItem* gdli, const PDLevelItem* pdli, int32_t rCond,
                                               int32_t rValue);
  static bool HasMetLevelPackRewardCondition(const GDLevelPack* gdlp, const PDLevelPack* pdlp);

  // The analytics name of a level: S/Q/C + pack id mod 100 + "-" + level id, two digits each.
  static std::string AnalyticsLevelName(int32_t packId, int32_t levelId);

  // Re-points the player-side records after the save's lists changed.
  void Relink(PDPack& pack);
};

}  // namespace ug
