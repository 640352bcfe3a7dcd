/*
 * Decides when the next daily reward may be claimed and how the schedule's days are shown.
 * CheckCanClaim stores its answer in canClaim, which ItemState reads, so it has to run first.
 */
#include "game/player/PDDailyRewardPack.h"

#include "game/data/GDDailyRewardPack.h"
#include "game/player/PDClock.h"

namespace ug {

bool PDDailyRewardPack::CheckCanClaim() {
  // Strictly more than a day: when CalculateSecondsToReward reaches exactly 0, the claim is still
  // closed for that second.
  canClaim = (PDClock::Now() - LastRewardClaimDT) > TimeConstant::OneDayInSec;
  return canClaim;
}

void PDDailyRewardPack::ClaimedNow() {
  RewardClaimed += 1;
  LastRewardClaimDT = PDClock::Now();
  canClaim = false;
}

int64_t PDDailyRewardPack::CalculateSecondsToReward() const {
  return TimeConstant::OneDayInSec + LastRewardClaimDT - PDClock::Now();
}

DailyRewardState PDDailyRewardPack::ItemState(const GDDailyRewardPack& schedule, int32_t i) const {
  // With StartDay 7 and RewardClaimed 8, item 0 is claimed, item 1 is due and item 2 lies ahead.
  const int32_t day = schedule.StartDay + i;
  if (day < RewardClaimed) return DailyRewardState::S1_Claimed;
  if (day > RewardClaimed) return DailyRewardState::S4_FutureClaimable;
  return canClaim ? DailyRewardState::S2_CanClaim : DailyRewardState::S3_NextClaim;
}

int32_t PDDailyRewardPack::DueItemIndex(const GDDailyRewardPack& schedule) const {
  const int32_t i = RewardClaimed - schedule.StartDay;
  if (i < 0 || i >= static_cast<int32_t>(schedule.DailyRewardList.size())) return -1;
  return i;
}

}  // namespace ug
