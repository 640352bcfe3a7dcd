/*
 * Checks how a level visit is scored, ranked, priced for retries, named and timed, and when its
 * rewards are earned. A visit opens with InitCoreInfo and an attempt with ResetStats; the play
 * figures are then filled in and CalculateScore turns them into score parts, rank and stars. The
 * reward checks are static and work on the game's level tables and the player's records instead.
 */
#include <gtest/gtest.h>

#include "game/player/LevelStatusInfo.h"
#include "game/player/PDClock.h"

namespace ug {
namespace {

// Capital H and P are the totals, h and p the current values; total, rank, stars and hpScore are
// the expected results.
struct ScoreCase {
  float H, P, h, p, distance, mana;
  int32_t total;
  ScoreRanking rank;
  int32_t stars;
  int32_t hpScore;
};

TEST(LevelStatusInfo, ScoreRankAndStars) {
  using R = ScoreRanking;
  // Game score is p * h, 2000 is added when h equals H, and the bonus is 20 * distance + mana. So
  // a flawless run with distance 150 and mana 60 gives 1000 + 2000 + 3060 = 6060, still below the
  // 6200 needed for the top rank. Thresholds are inclusive: 3600, 4500 and 5400 each reach their
  // rank.
  const ScoreCase cases[] = {
      // Flawless run that defeats everything: exactly the A threshold.
      {10, 100, 10, 100, 0, 0, 3000, R::Rank_100, 3, 2000},
      // B = 100 x round(7.5) = 800, C = 100 x 4 = 400.
      {10, 100, 7, 100, 0, 0, 700, R::Rank_060, 1, 0},
      {10, 100, 8, 100, 0, 0, 800, R::Rank_080, 2, 0},
      {10, 100, 0, 100, 0, 0, 0, R::Rank_040, 0, 0},
      // The trunk fell: the rank comes from the bonus alone (20 per unit walked + mana).
      {10, 100, 0, 100, 25, 0, 500, R::Rank_060, 0, 0},
      // Bonus lifts a flawless run through the higher ranks.
      {10, 100, 10, 100, 30, 0, 3600, R::Rank_125, 3, 2000},
      {10, 100, 10, 100, 75, 0, 4500, R::Rank_150, 3, 2000},
      {10, 100, 10, 100, 100, 0, 5000, R::Rank_150, 3, 2000},
      {10, 100, 10, 100, 120, 0, 5400, R::Rank_175, 3, 2000},
      {10, 100, 10, 100, 150, 60, 6060, R::Rank_175, 3, 2000},
      {10, 100, 10, 100, 150, 200, 6200, R::Rank_200, 3, 2000},
      // Halves round to even: round(2 x 0.75 = 1.5) = 2, round(6 x 0.75 = 4.5) = 4.
      {2, 10, 1, 10, 0, 0, 10, R::Rank_060, 1, 0},
      {6, 10, 4, 10, 0, 0, 40, R::Rank_080, 1, 0},
      // A zero trunk total never divides: no health left is 0 stars, any is 3.
      {0, 100, 0, 100, 0, 0, 2000, R::Rank_100, 0, 2000},
      {0, 100, 5, 100, 0, 0, 2500, R::Rank_100, 3, 2000},
  };
  for (const ScoreCase& c : cases) {
    LevelStatusInfo s;
    s.ResetStats();
    s.totalTrunkHP = c.H;
    s.totalPoint_CreaturePoint = c.P;
    s.currTrunkHP = c.h;
    s.currPoint_CreaturePoint = c.p;
    s.ulaDistance = c.distance;
    s.remainingMana = c.mana;
    s.CalculateScore();
    EXPECT_EQ(s.TotalScore(), c.total) << c.H << " " << c.h << " " << c.distance;
    EXPECT_EQ(s.Ranking, c.rank) << c.H << " " << c.h << " " << c.distance;
    EXPECT_EQ(s.starCount, c.stars) << c.H << " " << c.h;
    EXPECT_EQ(s.HPScore(), c.hpScore);
    EXPECT_EQ(s.GameScore() + s.BonusScore() + s.HPScore(), s.TotalScore());
  }
}

TEST(LevelStatusInfo, ThresholdsFollowTheTotals) {
  LevelStatusInfo s;
  s.totalTrunkHP = 10;
  s.totalPoint_CreaturePoint = 100;
  s.CalculateScore();
  // A flawless run gives 100 * 10 + 2000; the next three thresholds are 1.2, 1.5 and 1.8 times
  // that.
  EXPECT_EQ(s.ScoreBase_A, 3000);
  EXPECT_EQ(s.ScoreBase_S, 3600);
  EXPECT_EQ(s.ScoreBase_SS, 4500);
  EXPECT_EQ(s.ScoreBase_SSS, 5400);
  EXPECT_EQ(s.ScoreBase_SSSS, 6200);
  EXPECT_EQ(s.ScoreBase_B, 800);
  EXPECT_EQ(s.ScoreBase_C, 400);
}

TEST(LevelStatusInfo, RetryPricesHalveThenThird) {
  GDLevelItem level;
  level.ParentId = 1000;
  level.Id = 1;
  level.EnergyRequired = 7;
  LevelStatusInfo withLevel;
  withLevel.InitCoreInfo(nullptr, &level, nullptr, nullptr);
  std::vector<int32_t> prices;
  // Each call counts as a retry, so asking the price can change the next one. Half of 7 rounded
  // down is 3 for the first three, then a third gives 2.
  for (int i = 0; i < 5; ++i) prices.push_back(withLevel.RetryEnergyRequirement());
  EXPECT_EQ(prices, (std::vector<int32_t>{3, 3, 3, 2, 2}));
  EXPECT_EQ(withLevel.GameRetryCount(), 5);

  LevelStatusInfo noLevel;
  prices.clear();
  for (int i = 0; i < 4; ++i) prices.push_back(noLevel.RestartEnergyRequirement());
  // Without a level the prices fit a base of 10: half is 5, a third is 3.
  EXPECT_EQ(prices, (std::vector<int32_t>{5, 5, 5, 3}));
}

TEST(LevelStatusInfo, VisitStartNamesAndTimesTheLevel) {
  struct Case { int32_t pack, level, uid; const char* name; LevelType type; };
  // The id is pack * 100 + level, so 2001 and 4 give 200104. The thousands of the pack id pick the
  // letter (1 S, 2 Q, 3 C) and the remainder is printed in two digits.
  for (const Case& c : {Case{2001, 4, 200104, "Q01-04", LevelType::Quest}, Case{1000, 3, 100003, "S00-03", LevelType::Story},
                        Case{3002, 12, 300212, "C02-12", LevelType::Challenge}}) {
    PDClockPin clock(5000);
    GDLevelPack pack;
    pack.Id = c.pack;
    GDLevelItem level;
    level.ParentId = c.pack;
    level.Id = c.level;
    LevelStatusInfo s;
    // A leftover count that InitCoreInfo has to clear.
    s.gameRetryCount = 4;
    s.InitCoreInfo(nullptr, &level, nullptr, &pack);
    EXPECT_EQ(s.LevelUId(), c.uid);
    EXPECT_EQ(s.LevelUName(), c.name);
    EXPECT_EQ(s.Level, c.type);
    EXPECT_EQ(s.LevelStatus, LevelStatusInfo::Status::Started);
    EXPECT_EQ(s.GameRetryCount(), 0);
    EXPECT_TRUE(s.IsWithinEnergyFreeThreshold());
    clock.Advance(14);
    EXPECT_TRUE(s.IsWithinEnergyFreeThreshold());
    s.ResetStats();
    EXPECT_EQ(s.thisGameTime, 5014);
    EXPECT_EQ(s.GameTryCount(), 1);
    clock.Advance(1);
    // It is 15 seconds since the visit began but only 1 since ResetStats: the free period runs
    // from InitCoreInfo, and a new attempt does not renew it.
    EXPECT_FALSE(s.IsWithinEnergyFreeThreshold());
  }
  EXPECT_EQ(LevelStatusInfo{}.LevelUId(), -1);
}

TEST(LevelStatusInfo, LevelRewardConditions) {
  using RC = RewardCondition;
  struct Case { RC cond; int32_t value; bool completed; int32_t stars, hiScore; bool met; };
  // Star conditions need a completed level as well as the stars, and the score limit is inclusive.
  // RankNAbove and an unknown number such as 42 count as not met, even with three stars and a high
  // score.
  const Case cases[] = {
      {RC::Star2Plus, 0, true, 1, 0, false},   {RC::Star2Plus, 0, true, 2, 0, true},
      {RC::Star1Plus, 0, true, 1, 0, true},    {RC::Star1Plus, 0, false, 3, 0, false},
      {RC::Star3Plus, 0, true, 2, 0, false},   {RC::Star3Plus, 0, true, 3, 0, true},
      {RC::ScoreNAbove, 3000, true, 3, 2999, false}, {RC::ScoreNAbove, 3000, true, 3, 3000, true},
      {RC::RankNAbove, 0, true, 3, 9999, false},     {RC::None, 0, true, 3, 9999, false},
      {static_cast<RC>(42), 0, true, 3, 9999, false},
  };
  for (const Case& c : cases) {
    PDLevelItem record;
    record.HasCompleted = c.completed;
    record.StarsAchieved = c.stars;
    record.HiScore = c.hiScore;
    EXPECT_EQ(LevelStatusInfo::CheckLevelItemCompletionCriteria(nullptr, &record, static_cast<int32_t>(c.cond), c.value),
              c.met)
        << static_cast<int>(c.cond) << " stars " << c.stars;
  }
}

TEST(LevelStatusInfo, PackConditionNeedsEveryLevel) {
  GDLevelPack table;
  table.Id = 2000;
  table.RewardCondition = static_cast<int32_t>(RewardCondition::Star1Plus);
  for (int id : {1, 2, 3}) {
    GDLevelItem l;
    l.ParentId = 2000;
    l.Id = id;
    table.levelList.push_back(l);
  }
  PDLevelPack record;
  record.Id = 2000;
  for (int id : {1, 2}) {
    // Passing true creates the missing record; level 3 gets none yet.
    PDLevelItem* r = record.GetLevel(id, true);
    r->HasCompleted = true;
    r->StarsAchieved = 1;
  }
  EXPECT_FALSE(LevelStatusInfo::HasMetLevelPackRewardCondition(&table, &record));  // last level never played
  PDLevelItem* last = record.GetLevel(3, true);
  EXPECT_FALSE(LevelStatusInfo::HasMetLevelPackRewardCondition(&table, &record));  // played, not won
  last->HasCompleted = true;
  last->StarsAchieved = 2;
  EXPECT_TRUE(LevelStatusInfo::HasMetLevelPackRewardCondition(&table, &record));
}

}  // namespace
}  // namespace ug
