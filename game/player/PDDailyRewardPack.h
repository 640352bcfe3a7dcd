#pragma once
// Daily reward claim state: how many days were claimed and when the last one was.
#include <cstdint>

namespace ug {

struct GDDailyRewardPack;

// State of one day of the schedule as the daily reward pane shows it.
enum class DailyRewardState : int32_t { S1_Claimed = 1, S2_CanClaim = 2, S3_NextClaim = 3, S4_FutureClaimable = 4 };

struct PDDailyRewardPack {
  static constexpr const char* ClassName = "PDDailyRewardPack";
  int32_t RewardClaimed = 0;        // days claimed so far = index of the day due
  int64_t LastRewardClaimDT = -1;   // engine seconds of the last claim; -1 = never
  bool canClaim = false;            // not saved

  // More than a day since the last claim (always true for a player who never claimed).
  bool CheckCanClaim();
  bool CanClaimNow() const { return canClaim; }
  void ClaimedNow();
  // Seconds until the next claim (negative when overdue).
  int64_t CalculateSecondsToReward() const;

  // State of schedule item i (day index StartDay + i), with CheckCanClaim's answer for the day due.
  DailyRewardState ItemState(const GDDailyRewardPack& schedule, int32_t i) const;
  // The schedule item due now, or -1 when the schedule is used up.
  int32_t DueItemIndex(const GDDailyRewardPack& schedule) const;

  template <class V>
  void Fields(V& v) {
    v("RewardClaimed", RewardClaimed);
    v("LastRewardClaimDT", LastRewardClaimDT);
  }
  bool operator==(const PDDailyRewardPack& o) const {
    return RewardClaimed == o.RewardClaimed && LastRewardClaimDT == o.LastRewardClaimDT;
  }
};

}  // namespace ug
