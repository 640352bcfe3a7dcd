/*
 * Tracks one visit to a level and turns its outcome into a score, a rank and stars. InitCoreInfo
 * opens the visit, ResetStats opens an attempt within it, and CalculateScore then reads the trunk,
 * creature, distance and mana values gathered since that reset. The energy methods work from the
 * visit's start time and retry counter. The reward checks read the player's saved level records,
 * not the score of the current attempt.
 */
#include "game/player/LevelStatusInfo.h"

#include <cmath>
#include <cstdio>

#include "game/data/GDManager.h"
#include "game/player/PDClock.h"
#include "game/player/PDPack.h"

namespace ug {

// Thresholds are tested from the highest down, so pack 3012 gives C, 2005 gives Q and lower ids
// give S. Pack 2005 with level 7 becomes "Q05-07". Packs that differ by 100 within one prefix
// share a name.
std::string LevelStatusInfo::AnalyticsLevelName(int32_t packId, int32_t levelId) {
  const char* prefix = packId >= 3000 ? "C" : packId >= 2000 ? "Q" : "S";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02d-%02d", prefix, packId % 100, levelId);
  return buf;
}

void LevelStatusInfo::InitCoreInfo(PDLevelItem* pdli, const GDLevelItem* gdli, PDLevelPack* pdlp,
                                   const GDLevelPack* gdlp) {
  pdLevelItem = pdli;
  gdLevelItem = gdli;
  pdLevelPack = pdlp;
  gdLevelPack = gdlp;
  LevelStatus = Status::Started;
  // The pack record decides the id; without it the level's ParentId stands in, and 0 when both are
  // null.
  const int32_t packId = gdlp ? gdlp->Id : gdli ? gdli->ParentId : 0;
  Level = GDManager::GetLevelType(packId);
  // Set once per visit, so the energy-free window does not reopen on a new attempt; thisGameTime
  // is the per-attempt time.
  firstGameTime = PDClock::Now();
  gameTryCount = 0;
  gameRetryCount = 0;
  anaLevelName = AnalyticsLevelName(packId, gdli ? gdli->Id : 0);
}

// Clears the inputs and the rank only. Score parts and starCount keep their previous values until
// CalculateScore runs, and gameRetryCount carries on through the visit.
void LevelStatusInfo::ResetStats() {
  thisGameTime = PDClock::Now();
  gameTryCount += 1;
  totalTrunkHP = currTrunkHP = 0;
  totalPoint_CreatureHP = totalPoint_CreaturePoint = 0;
  currPoint_CreatureDMG = currPoint_CreatureHP = currPoint_CreaturePoint = 0;
  ulaDistance = 0;
  ulaStopCount = 0;
  remainingMana = 0;
  Ranking = ScoreRanking::Rank_NA;
}

void LevelStatusInfo::CalculateScore() {
  const float H = totalTrunkHP, h = currTrunkHP, P = totalPoint_CreaturePoint, p = currPoint_CreaturePoint;
  // Nearest whole number, halves to the even neighbour (the default rounding mode).
  auto round = [](float x) { return std::nearbyint(x); };
  // With H = 10 and P = 300, A is 5000, S 5600, SS 6500, SSS 7400 and SSSS 8200. B is 300 *
  // round(7.5) = 2400 and C is 300 * round(4) = 1200.
  ScoreBase_A = H * P + 2000.0f;
  ScoreBase_SSSS = ScoreBase_A + 3200.0f;
  ScoreBase_SSS = ScoreBase_A + 2400.0f;
  ScoreBase_SS = ScoreBase_A + 1500.0f;
  ScoreBase_S = ScoreBase_A + 600.0f;
  ScoreBase_B = P * round(H * 0.75f);
  ScoreBase_C = P * round(H * 0.4f);
  ScoreBase = h * p;
  // An undamaged trunk with p equal to P lands exactly on ScoreBase_A, so ranks above Rank_100
  // then depend on the bonus.
  ScoreHP = h >= H ? 2000.0f : 0.0f;
  scoreBonusUla = ulaDistance * 20.0f;
  scoreBonusMana = remainingMana;
  ScoreBonus = scoreBonusUla + scoreBonusMana;
  const float total = ScoreBonus + ScoreBase + ScoreHP;
  // Tested from the highest threshold down; the first one reached sets the rank.
  if (total >= ScoreBase_SSSS) Ranking = ScoreRanking::Rank_200;
  else if (total >= ScoreBase_SSS) Ranking = ScoreRanking::Rank_175;
  else if (total >= ScoreBase_SS) Ranking = ScoreRanking::Rank_150;
  else if (total >= ScoreBase_S) Ranking = ScoreRanking::Rank_125;
  else if (total >= ScoreBase_A) Ranking = ScoreRanking::Rank_100;
  else if (total >= ScoreBase_B) Ranking = ScoreRanking::Rank_080;
  else if (total >= ScoreBase_C) Ranking = ScoreRanking::Rank_060;
  else Ranking = ScoreRanking::Rank_040;
  // Stars from the share of the trunk left; a zero total counts any health left as whole.
  const float r = H > 0.0f ? h / H : (h > 0.0f ? 1.0f : 0.0f);
  // With H = 10, 10 left gives three stars, 8 gives two, 7 gives one and 0 gives none.
  starCount = r >= 1.0f ? 3 : r >= 0.75f ? 2 : r > 0.0f ? 1 : 0;
}

bool LevelStatusInfo::IsWithinEnergyFreeThreshold() const {
  // Strictly less: 14 seconds after the start is inside the window, 15 is not.
  return PDClock::Now() - firstGameTime < EnergyFreeThresholdSeconds;
}

// The counter goes up before the price is chosen, so the first three requests cost half and later
// ones a third, in whole numbers. A base of 10 gives 5, 5, 5, then 3.
int32_t LevelStatusInfo::RetryEnergyRequirement() {
  const int32_t base = gdLevelItem ? gdLevelItem->EnergyRequired : DefaultEnergyRequired;
  gameRetryCount += 1;
  return gameRetryCount <= 3 ? base / 2 : base / 3;
}

bool LevelStatusInfo::CheckLevelItemCompletionCriteria(const GDLevelItem*, const PDLevelItem* pdli, int32_t rCond,
                                                       int32_t rValue) {
  // A level without a record, or not completed, fails whatever the condition; rValue matters only
  // for ScoreNAbove.
  if (!pdli || !pdli->HasCompleted) return false;
  switch (static_cast<RewardCondition>(rCond)) {
    case RewardCondition::Star1Plus: return pdli->StarsAchieved > 0;
    case RewardCondition::Star2Plus: return pdli->StarsAchieved >= 2;
    case RewardCondition::Star3Plus: return pdli->StarsAchieved >= 3;
    case RewardCondition::ScoreNAbove: return pdli->HiScore >= rValue;
    default: return false;  // None, RankNAbove and unknown conditions pay nothing
  }
}

bool LevelStatusInfo::HasMetLevelItemRewardCondition() const {
  if (!gdLevelItem || !pdLevelItem) return false;
  return CheckLevelItemCompletionCriteria(gdLevelItem, pdLevelItem, gdLevelItem->RewardCondition,
                                          gdLevelItem->RewardConditionValue);
}

bool LevelStatusInfo::HasMetLevelPackRewardCondition(const GDLevelPack* gdlp, const PDLevelPack* pdlp) {
  if (!gdlp || !pdlp) return false;
  // Walks the table's levels, not the player's records, so a level without a record fails the
  // pack. An empty list passes.
  for (const GDLevelItem& level : gdlp->levelList) {
    const PDLevelItem* record = pdlp->GetLevel(level.Id);
    // The condition and value come from the pack, not from the level's own reward fields.
    if (!CheckLevelItemCompletionCriteria(&level, record, gdlp->RewardCondition, gdlp->RewardConditionValue))
      return false;
  }
  return true;
}

bool LevelStatusInfo::HasMetLevelPackRewardCondition() const {
  return HasMetLevelPackRewardCondition(gdLevelPack, pdLevelPack);
}

// Finds the records again by the ids in the table item, as the old pointers may dangle. Without a
// table item the pointers stay as they are.
void LevelStatusInfo::Relink(PDPack& pack) {
  if (!gdLevelItem) return;
  pdLevelPack = pack.GetLevelPack(gdLevelItem->ParentId);
  // Passing false keeps the lookup from appending to the list it is pointing into; a missing
  // record gives null.
  pdLevelItem = pdLevelPack ? pdLevelPack->GetLevel(gdLevelItem->Id, false) : nullptr;
}

}  // namespace ug
